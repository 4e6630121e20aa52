#include "host/database/server_database_creator.h"

#include "host/database/demo_data.h"
#include "host/database/role_password.h"
#include "host/database/schema_builder.h"
#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/data/database_location.h"
#include "platform/ui/progress.h"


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

// The connected user when it is a superuser: the library should not connect as one.
QString superuser(data::Connection& connection)
{
    data::ResultSet rows;
    connection.execute(QStringLiteral("SELECT current_user FROM pg_catalog.pg_roles WHERE rolname = current_user AND rolsuper"),
                       {}, &rows);
    return rows.rows.value(0).value(0).toString();
}

// What --force clears: every table, view, sequence and function of the public schema that no
// extension owns. Dropping the schema itself would take orafce with it (the extension lives
// there), which an ordinary role owning the database cannot create again.
QString dropPublicObjects()
{
    return QStringLiteral(
        "DO $$ DECLARE statement text; BEGIN "
        "FOREACH statement IN ARRAY ARRAY("
        "SELECT format('DROP %s IF EXISTS public.%I CASCADE', CASE c.relkind WHEN 'v' THEN 'VIEW' "
        "WHEN 'm' THEN 'MATERIALIZED VIEW' WHEN 'S' THEN 'SEQUENCE' ELSE 'TABLE' END, c.relname) "
        "FROM pg_catalog.pg_class c WHERE c.relnamespace = 'public'::regnamespace "
        "AND c.relkind IN ('r', 'p', 'v', 'm', 'S') AND NOT EXISTS (SELECT 1 FROM pg_catalog.pg_depend d "
        "WHERE d.classid = 'pg_catalog.pg_class'::regclass AND d.objid = c.oid AND d.deptype = 'e') "
        "UNION ALL SELECT format('DROP ROUTINE IF EXISTS %s CASCADE', p.oid::regprocedure) "
        "FROM pg_catalog.pg_proc p WHERE p.pronamespace = 'public'::regnamespace AND NOT EXISTS ("
        "SELECT 1 FROM pg_catalog.pg_depend d WHERE d.classid = 'pg_catalog.pg_proc'::regclass "
        "AND d.objid = p.oid AND d.deptype = 'e')) LOOP EXECUTE statement; END LOOP; END $$");
}

// The planner's statistics of every table the public schema holds. Without them a freshly loaded
// database is planned as if empty (hash joins over full scans) until autovacuum gets to it.
void analyzePublicTables(data::Connection& connection)
{
    connection.execute(QStringLiteral(
                           "DO $$ DECLARE t text; BEGIN "
                           "FOR t IN SELECT format('ANALYZE public.%I', c.relname) FROM pg_catalog.pg_class c "
                           "WHERE c.relnamespace = 'public'::regnamespace AND c.relkind = 'r' LOOP EXECUTE t; END LOOP; END $$"),
                       {});
}

} // namespace

CreateResult ServerDatabaseCreator::create(const CreateOptions& options)
{
    const QString base = RolePassword::serverBase(options.path);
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
            connection.execute(dropPublicObjects(), {});
            connection.reloadCatalog();
        }
        SchemaBuilder(connection).build(password);
        if (options.progress)
            options.progress->step();
        if (options.demo) {
            // The routines just stored become this session's functions for the demo's own calls.
            connection.reloadCatalog();
            DemoData(connection).write(options.scale, options.progress);
        }
        runner.commit();
    } catch (...) {
        runner.rollback();
        throw;
    }
    if (options.demo)
        analyzePublicTables(connection);
    CreateResult result{data::DatabaseLocation::masked(options.path), {}, superuser(connection)};
    if (generated) {
        RolePassword::store(base, password);
        result.rolePasswordIni = RolePassword::iniPathFor(base);
    }
    return result;
}

} // namespace hostdb
