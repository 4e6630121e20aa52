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
    static std::atomic<int> counter{0};
    return createDatabase(location(), QStringLiteral("erp_t%1_%2").arg(QCoreApplication::applicationPid()).arg(++counter));
}

QString TestServer::createDatabase(const QString& server, const QString& name)
{
    run(server, QStringLiteral("CREATE DATABASE %1 TEMPLATE template1").arg(name));
    const qsizetype query = server.indexOf(u'?');
    const QString base = query < 0 ? server : server.left(query);
    const QString tail = query < 0 ? QString() : server.mid(query);
    return base.left(base.lastIndexOf(u'/') + 1) + name + tail;
}

void TestServer::run(const QString& location, const QString& sql)
{
    PGconn* connection = PQconnectdb(location.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("test server: " + message);
    }
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("test server: " + message);
}

} // namespace testsupport
