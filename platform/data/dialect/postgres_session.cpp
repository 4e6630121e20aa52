#include "platform/data/dialect/postgres_session.h"

namespace data::dialect {

QStringList PostgresSession::setupStatements()
{
    return {
        QStringLiteral("SET client_min_messages = warning"),
        QStringLiteral("SET search_path = public, oracle, pg_catalog"),
        QStringLiteral("SET datestyle = 'ISO, DMY'"),
        QStringLiteral("SET orafce.nls_date_format = 'DD/MM/YYYY'"),
        QStringLiteral("SET intervalstyle = 'postgres'"),
        QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS SESSION_STATE(NAME VARCHAR(128) PRIMARY KEY, VALUE TEXT)"),
    };
}

QString PostgresSession::userStatement()
{
    return QStringLiteral("SELECT set_config('erp.user', $1, false)");
}

QString PostgresSession::temporaryTablesQuery()
{
    return QStringLiteral("SELECT DDL FROM SYS_TEMP_TABLE ORDER BY NAME");
}

QString PostgresSession::hasTemporaryTablesQuery()
{
    // A database the host never prepared has no SYS_TEMP_TABLE: then there are none.
    return QStringLiteral("SELECT count(*) FROM pg_catalog.pg_class WHERE oid = to_regclass('public.sys_temp_table')");
}

QString PostgresSession::columnsQuery()
{
    return QStringLiteral(
        "SELECT upper(c.relname), upper(a.attname), format_type(a.atttypid, a.atttypmod) "
        "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
        "WHERE c.relkind IN ('r', 'v', 'p', 'm') AND a.attnum > 0 AND NOT a.attisdropped "
        "AND (c.relnamespace = 'public'::regnamespace OR c.relnamespace = pg_my_temp_schema()) "
        "ORDER BY c.relname, a.attnum");
}

QString PostgresSession::routinesQuery()
{
    return QStringLiteral("SELECT DISTINCT upper(p.proname) FROM pg_catalog.pg_proc p "
                          "WHERE p.pronamespace = 'public'::regnamespace");
}

SchemaCatalog::Type PostgresSession::typeOfServerType(const QString& serverType)
{
    const QString t = serverType.toLower();
    if (t.startsWith(QLatin1String("numeric")) || t == QLatin1String("integer") || t == QLatin1String("bigint")
        || t == QLatin1String("smallint") || t.startsWith(QLatin1String("double")) || t == QLatin1String("real"))
        return SchemaCatalog::Type::Number;
    if (t.startsWith(QLatin1String("timestamp")) || t == QLatin1String("date") || t == QLatin1String("oracle.date"))
        return SchemaCatalog::Type::Date;
    if (t == QLatin1String("bytea"))
        return SchemaCatalog::Type::Blob;
    return SchemaCatalog::Type::Text;
}

void PostgresSession::fill(SchemaCatalog& catalog, const QList<QVariantList>& columns, const QList<QVariantList>& routines)
{
    QString table;
    std::vector<SchemaCatalog::Column> current;
    for (const QVariantList& row : columns) {
        if (row.value(0).toString() != table) {
            if (!table.isEmpty()) catalog.setTable(table, current);
            table = row.value(0).toString();
            current.clear();
        }
        current.push_back({row.value(1).toString(), typeOfServerType(row.value(2).toString())});
    }
    if (!table.isEmpty()) catalog.setTable(table, current);
    for (const QVariantList& row : routines) catalog.addRoutine(row.value(0).toString());
}

} // namespace data::dialect
