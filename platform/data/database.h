#pragma once

#include "platform/data/data_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace data {

class Connection;
class Query;
class Session;

// A named database of a session. Queries name it and run on its connection, which is either a
// connection the host opened and handed over (adopted, never closed or deleted here) or, when
// nothing is attached when a query runs, a connection it opens by itself from its parameter
// list ("SERVER NAME" is the database file, "USER NAME" the user).
class ERP_DATA_EXPORT Database {
public:
    using AfterConnect = std::function<void(Database&)>;

    Database(const QString& name, Session& session);
    explicit Database(const QString& name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& name() const { return name_; }
    Session& session() const { return *session_; }

    // Parameter list of name=value lines. Changing it is refused while a handle is held or
    // while connected ("Cannot perform this operation on an open database").
    const QStringList& params() const { return params_; }
    void setParams(const QStringList& lines);
    // The value of the first line whose name matches (any case); empty when none.
    QString paramValue(const QString& name) const;

    // Runs once each time the database opens a connection by itself, never for an adopted one.
    void setAfterConnect(AfterConnect handler) { afterConnect_ = std::move(handler); }

    // Adopts the host's open connection, given by its address: connected at once, no
    // after-connect. Closes whatever was open first. Raises DatabaseError for a null or unknown
    // handle and for one of another session.
    void attach(const void* handle);
    // Forgets the adopted connection (closing the datasets); a no-op when none is held.
    void detach();
    bool hasHandle() const { return adopted_ != nullptr; }

    // Opens a connection of its own from the parameter list, then runs the after-connect
    // event; does nothing when connected already.
    void open();
    // Closes every dataset on this database, then its own connection; an adopted connection
    // is only forgotten.
    void close();
    bool connected() const { return connection() != nullptr; }

    // The connection queries run on, opening one by itself first when needed.
    Connection& connectionForQuery();
    // The current connection (adopted or own), null when not connected.
    Connection* connection() const;

private:
    friend class Query;
    void addDataset(Query& query);
    void removeDataset(const Query& query);
    void closeDatasets();

    QString name_;
    Session* session_;
    QStringList params_;
    AfterConnect afterConnect_;
    const void* adopted_ = nullptr; // the host's connection, checked on every use
    std::unique_ptr<Connection> own_;
    QList<Query*> datasets_;
};

} // namespace data
