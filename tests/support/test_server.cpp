/*
 * Creates and addresses databases on the PostgreSQL server that the environment names. Locations
 * are URLs edited as text: a new database swaps the name in the path, and another role swaps the
 * user part. Statements go through run(), which opens and closes a connection of its own for each
 * call, so no session state lasts between calls.
 */
#include "tests/support/test_server.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <atomic>
#include <stdexcept>

namespace testsupport {

bool TestServer::active() { return !location().isEmpty(); }

QString TestServer::location() { return qEnvironmentVariable("ERP_TEST_PG"); }

QString TestServer::freshDatabase()
{
    // The process id keeps test programs running side by side apart, and the counter keeps
    // databases within one process apart: process 4711 makes erp_t4711_1, then erp_t4711_2.
    static std::atomic<int> counter{0};
    return createDatabase(location(), QStringLiteral("erp_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter));
}

QString TestServer::libraryRole() { return qEnvironmentVariable("ERP_TEST_PG_ROLE"); }

QString TestServer::createDatabase(const QString& server, const QString& name)
{
    // Name and role go into the statement unquoted, so PostgreSQL folds them to lower case, while
    // the returned URL keeps them as given; pass plain lower-case identifiers.
    const QString role = libraryRole();
    run(server, QStringLiteral("CREATE DATABASE %1 TEMPLATE template1%2")
                    .arg(name, role.isEmpty() ? QString() : QStringLiteral(" OWNER ") + role));
    const qsizetype query = server.indexOf(u'?');
    const QString base = query < 0 ? server : server.left(query);
    const QString tail = query < 0 ? QString() : server.mid(query);
    const QString location = base.left(base.lastIndexOf(u'/') + 1) + name + tail;
    return role.isEmpty() ? location : withUser(location, role);
}

QString TestServer::withUser(const QString& location, const QString& user)
{
    // postgresql://[user[:password]@]host/db: the user part goes, the new one comes in.
    const qsizetype start = location.indexOf(QLatin1String("://")) + 3;
    const qsizetype slash = location.indexOf(u'/', start);
    const qsizetype at = location.lastIndexOf(u'@', slash < 0 ? -1 : slash);
    const qsizetype hostStart = at >= start ? at + 1 : start;
    return location.left(start) + user + u'@' + location.mid(hostStart);
}

void TestServer::runAsAdministrator(const QString& location, const QString& sql)
{
    const QString admin = TestServer::location();
    const qsizetype start = admin.indexOf(QLatin1String("://")) + 3;
    const qsizetype slash = admin.indexOf(u'/', start);
    const qsizetype at = admin.lastIndexOf(u'@', slash);
    // This takes everything before the @, a password included, so withUser puts both into the new
    // location. When the server's URL names no user, the location is used unchanged.
    const QString user = at >= start ? admin.mid(start, at - start) : QString();
    run(user.isEmpty() ? location : withUser(location, user), sql);
}

void TestServer::run(const QString& location, const QString& sql)
{
    PGconn* connection = PQconnectdb(location.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        // The text belongs to the connection, so it is copied before PQfinish frees it.
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("test server: " + message);
    }
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    // Copied before PQclear for the same reason; both handles are released before the throw, so a
    // failing statement leaks neither.
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("test server: " + message);
}

} // namespace testsupport
