#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/data/database_error.h"
#include "platform/data/dialect/translator.h"
#include "platform/data/param.h"

namespace hostdb {

namespace {

QVariant namedValue(const QVariantHash& values, const QString& name)
{
    const auto found = values.constFind(name);
    if (found != values.constEnd())
        return SqlRunner::engineValue(*found);
    // Parameter names are matched without regard to case, as the data layer does.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return SqlRunner::engineValue(*it);
    throw data::DatabaseError(QStringLiteral("No value for parameter :%1").arg(name));
}

} // namespace

QVariant SqlRunner::engineValue(const QVariant& value)
{
    if (value.isNull())
        return {};
    const int type = value.typeId();
    if (type != QMetaType::QDate && type != QMetaType::QDateTime)
        return value;
    data::Param param(QStringLiteral("v"));
    param.setValue(value);
    return param.engineValue();
}

std::int64_t SqlRunner::run(const QString& oracleSql, const QVariantHash& namedValues,
                            data::ResultSet* rows)
{
    std::int64_t changed = 0;
    for (const data::dialect::Statement& statement : data::dialect::translate(oracleSql, connection_.handle())) {
        QVariantList values;
        values.reserve(statement.parameters.size());
        for (const QString& name : statement.parameters)
            values << namedValue(namedValues, name);
        data::ResultSet result;
        changed += connection_.execute(statement.sql, values, rows ? &result : nullptr);
        if (rows && !result.columns.isEmpty())
            *rows = std::move(result);
    }
    return changed;
}

std::int64_t SqlRunner::run(const QString& oracleSql, const QVariantList& values,
                            data::ResultSet* rows)
{
    QVariantHash named;
    for (int i = 0; i < values.size(); ++i)
        named.insert(QString::number(i + 1), values.at(i));
    return run(oracleSql, named, rows);
}

QVariant SqlRunner::scalar(const QString& oracleSql, const QVariantList& values)
{
    data::ResultSet rows;
    run(oracleSql, values, &rows);
    if (rows.rows.isEmpty() || rows.rows.first().isEmpty())
        return {};
    return rows.rows.first().first();
}

void SqlRunner::begin() { connection_.execute(QStringLiteral("BEGIN"), {}); }

void SqlRunner::commit() { connection_.execute(QStringLiteral("COMMIT"), {}); }

void SqlRunner::rollback() noexcept
{
    try {
        connection_.execute(QStringLiteral("ROLLBACK"), {});
    } catch (const data::DatabaseError&) {
        // No transaction was open (a failed COMMIT may already have ended it).
    }
}

} // namespace hostdb
