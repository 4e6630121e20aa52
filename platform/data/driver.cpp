/*
 * Default transaction commands and a row-copying read, all built on the engine's own execute(),
 * whose errors pass straight through.
 */
#include "platform/data/driver.h"

#include "platform/data/result_set.h"
#include "platform/data/row_buffer.h"

namespace data {

Driver::~Driver() = default;

void Driver::begin() { execute(QStringLiteral("BEGIN"), {}, nullptr); }
void Driver::commit() { execute(QStringLiteral("COMMIT"), {}, nullptr); }
void Driver::rollback() { execute(QStringLiteral("ROLLBACK"), {}, nullptr); }

void Driver::savepoint(const QString& name)
{
    execute(QStringLiteral("SAVEPOINT %1").arg(name), {}, nullptr);
}

void Driver::releaseSavepoint(const QString& name)
{
    execute(QStringLiteral("RELEASE %1").arg(name), {}, nullptr);
}

void Driver::rollbackToSavepoint(const QString& name)
{
    execute(QStringLiteral("ROLLBACK TO %1").arg(name), {}, nullptr);
}

// The whole result is read into a local first, so when execute() throws, `header` and `rows` are
// left as they were.
std::int64_t Driver::executeInto(const QString& sql, const QVariantList& values, ResultSet& header, RowBuffer& rows)
{
    ResultSet read;
    const std::int64_t changed = execute(sql, values, &read);
    // Columns are appended to what `header` already holds, while the row width counts only this
    // read's columns.
    header.columns << read.columns;
    header.declaredTypes << read.declaredTypes;
    rows.setColumns(int(read.columns.size()));
    for (const QVariantList& row : std::as_const(read.rows))
        rows.appendRow(row);
    return changed;
}

} // namespace data
