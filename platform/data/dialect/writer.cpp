/*
 * Chooses the writer by the catalog's target: PostgreSQL gets its own, built from the scope alone,
 * and any other target gets SQLite's, which also takes the context.
 */
#include "platform/data/dialect/writer.h"

#include "platform/data/dialect/postgres_writer.h"
#include "platform/data/dialect/sqlite_writer.h"
#include "platform/data/dialect/type_scope.h"

namespace data::dialect {

std::unique_ptr<Writer> Writer::forTarget(TypeScope& scope, Context context)
{
    if (scope.catalog().target() == Target::Postgres) return std::make_unique<PostgresWriter>(scope);
    return std::make_unique<SqliteWriter>(scope, context);
}

} // namespace data::dialect
