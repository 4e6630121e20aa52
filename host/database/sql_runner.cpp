/*
 * Feeds values to the data layer's statement runner, which asks for each parameter by name through
 * a callback. Positional values are first turned into names, so both run() overloads share one
 * lookup and one date conversion. The transaction calls go straight to the connection, which the
 * caller owns and must keep alive.
 */
#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/data/statement_runner.h"
#include "platform/data/stored_date.h"
#include "platform/error/database_error.h"

namespace hostdb {

namespace {

QVariant namedValue(const QVariantHash& values, const QString& name)
{
    // The exact spelling is tried first, so it wins over a key that differs only in case.
    const auto found = values.constFind(name);
    if (found != values.constEnd())
        return data::StoredDate::engineValue(*found);
    // Parameter names are matched without regard to case, as the data layer does.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return data::StoredDate::engineValue(*it);
    // A forgotten value is an error and not a silent NULL; to bind NULL, pass a null QVariant.
    throw data::DatabaseError(QStringLiteral("No value for parameter :%1").arg(name), error::Kind::NotFound);
}

} // namespace

std::int64_t SqlRunner::run(const QString& oracleSql, const QVariantHash& namedValues,
                            data::ResultSet* rows)
{
    return data::StatementRunner::run(
        connection_, oracleSql, [&](const QString& name) { return namedValue(namedValues, name); }, rows);
}

std::int64_t SqlRunner::run(const QString& oracleSql, const QVariantList& values,
                            data::ResultSet* rows)
{
    QVariantHash named;
    // {5, "x"} becomes "1" -> 5 and "2" -> "x", the names of :1 and :2.
    for (int i = 0; i < values.size(); ++i)
        named.insert(QString::number(i + 1), values.at(i));
    return run(oracleSql, named, rows);
}

QVariant SqlRunner::scalar(const QString& oracleSql, const QVariantList& values)
{
    data::ResultSet rows;
    run(oracleSql, values, &rows);
    // A NULL in the first column also comes back as a null QVariant, so the result does not tell
    // it from "no row".
    if (rows.rows.isEmpty() || rows.rows.first().isEmpty())
        return {};
    return rows.rows.first().first();
}

void SqlRunner::begin() { connection_.begin(); }

void SqlRunner::commit() { connection_.commit(); }

void SqlRunner::rollback() noexcept
{
    // Meant for catch blocks, as in ServerDatabaseCreator: a DatabaseError raised here would
    // replace the error being handled. Any other exception type would end the program, since the
    // method is noexcept.
    try {
        connection_.rollback();
    } catch (const data::DatabaseError&) {
        // No transaction was open (a failed COMMIT may already have ended it).
    }
}

} // namespace hostdb
