#pragma once

#include <QString>
#include <QStringList>

#include <utility>

namespace benchsupport {

// Databases of their own on a PostgreSQL server (the maintenance database `server` names, a
// postgresql:// location, usually $ERP_TEST_PG on a throw-away cluster): each is created empty
// from template1 (which holds orafce there) and dropped, whatever connections are left on it,
// when this object goes. Raises std::runtime_error with the server's message.
class ServerDatabases {
public:
    explicit ServerDatabases(QString server) : server_(std::move(server)) {}
    ~ServerDatabases();
    ServerDatabases(const ServerDatabases&) = delete;
    ServerDatabases& operator=(const ServerDatabases&) = delete;

    // A new, empty database named after the process and `purpose`; its location.
    QString create(const QString& purpose);

private:
    QString server_;
    QStringList names_;
};

} // namespace benchsupport
