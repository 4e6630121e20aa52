#pragma once

#include "platform/data/data_export.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace data {

class Database;

// A registry of databases by name. Names are found without regard to case, so a query naming
// "data_base" reaches the database registered as "Data_Base". Connections and databases belong
// to one session; the default session ("Default") serves unless another one is named.
class ERP_DATA_EXPORT Session {
public:
    explicit Session(const QString& name);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    static Session& defaultSession();

    const QString& name() const { return name_; }
    // The database registered under this name (any case), or null.
    Database* findDatabase(const QString& name) const;
    // As findDatabase, but raises DatabaseError when no database has this name.
    Database& database(const QString& name) const;
    QStringList databaseNames() const;

private:
    friend class Database;
    void add(Database& database);
    void remove(const Database& database);

    QString name_;
    QHash<QString, Database*> databases_; // keyed by the case-folded name
};

} // namespace data
