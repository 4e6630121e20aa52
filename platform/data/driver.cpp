#include "platform/data/driver.h"

#include "platform/data/result_set.h"
#include "platform/data/row_buffer.h"

namespace data {

Driver::~Driver() = default;

std::int64_t Driver::executeInto(const QString& sql, const QVariantList& values, ResultSet& header, RowBuffer& rows)
{
    ResultSet read;
    const std::int64_t changed = execute(sql, values, &read);
    header.columns << read.columns;
    header.declaredTypes << read.declaredTypes;
    rows.setColumns(int(read.columns.size()));
    for (const QVariantList& row : std::as_const(read.rows))
        rows.appendRow(row);
    return changed;
}

} // namespace data
