#include "bench/support/server_database.h"

#include <QCoreApplication>

#include <libpq-fe.h>

#include <cstdio>
#include <stdexcept>

namespace benchsupport {

ServerDatabases::~ServerDatabases()
{
    for (const QString& name : std::as_const(names_)) {
        try {
            run(server_, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "could not drop the database %s: %s\n", qPrintable(name), e.what());
        }
    }
}

QString ServerDatabases::create(const QString& purpose)
{
    const QString name = QStringLiteral("erp_bench_%1_%2").arg(purpose).arg(QCoreApplication::applicationPid());
    run(server_, QStringLiteral("CREATE DATABASE %1 TEMPLATE template1").arg(name));
    names_ << name;
    const qsizetype query = server_.indexOf(u'?');
    const QString base = query < 0 ? server_ : server_.left(query);
    const QString tail = query < 0 ? QString() : server_.mid(query);
    return base.left(base.lastIndexOf(u'/') + 1) + name + tail;
}

void ServerDatabases::run(const QString& location, const QString& sql)
{
    PGconn* connection = PQconnectdb(location.toUtf8().constData());
    if (PQstatus(connection) != CONNECTION_OK) {
        const std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error("server: " + message);
    }
    PGresult* result = PQexec(connection, sql.toUtf8().constData());
    const ExecStatusType status = PQresultStatus(result);
    const std::string message = PQresultErrorMessage(result);
    PQclear(result);
    PQfinish(connection);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("server: " + message);
}

} // namespace benchsupport
