#include "host/database/server_database_creator.h"

#include "host/database/demo_data.h"
#include "host/database/role_password.h"
#include "host/database/schema_builder.h"
#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/data/database_location.h"
#include "platform/data/postgres_backend.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QUrl>

namespace hostdb {

namespace {

const QString builderUser = QStringLiteral("ORVEL");

// The tables, views and functions the public schema holds (the host's database keeps them all there).
qint64 objectsInPublic(data::Connection& connection)
{
    data::ResultSet rows;
    connection.execute(QStringLiteral("SELECT (SELECT count(*) FROM pg_catalog.pg_class WHERE relnamespace = 'public'::regnamespace)"
                                      " + (SELECT count(*) FROM pg_catalog.pg_proc WHERE pronamespace = 'public'::regnamespace)"),
                       {}, &rows);
    return rows.rows.value(0).value(0).toLongLong();
}

// Where a generated role password is kept for a server database: "<dbname>.ini" in the current
// folder (the server has no folder of its own to put it beside).
QString passwordBase(const QString& location)
{
    const QString path = QUrl(location).path().section(u'/', -1);
    return QDir::current().filePath(path.isEmpty() ? QStringLiteral("erp") : path);
}

} // namespace

CreateResult ServerDatabaseCreator::create(const CreateOptions& options)
{
    const QString base = passwordBase(options.path);
    QString password = RolePassword::configured(base);
    const bool generated = password.isEmpty();
    if (generated)
        password = RolePassword::generate();

    data::Connection connection(options.path, data::dialect::ConnectionSettings{builderUser});
    if (objectsInPublic(connection) > 0 && !options.force)
        throw DatabaseCreator::Refused((data::DatabaseLocation::masked(options.path)
                                        + " is not empty (use --force to replace what it holds)").toStdString());
    SqlRunner runner(connection);
    runner.begin();
    try {
        if (options.force) {
            connection.execute(QStringLiteral("DROP SCHEMA public CASCADE"), {});
            connection.execute(QStringLiteral("CREATE SCHEMA public"), {});
            connection.postgres()->reloadCatalog();
        }
        SchemaBuilder(connection).build(password);
        if (options.progress)
            options.progress->step();
        if (options.demo) {
            // The routines just stored become this session's functions for the demo's own calls.
            connection.postgres()->reloadCatalog();
            connection.postgres()->installRoutines();
            DemoData(connection).write(options.scale, options.progress);
        }
        runner.commit();
    } catch (...) {
        runner.rollback();
        throw;
    }
    CreateResult result{data::DatabaseLocation::masked(options.path), {}};
    if (generated) {
        RolePassword::store(base, password);
        result.rolePasswordIni = RolePassword::iniPathFor(base);
    }
    return result;
}

} // namespace hostdb
