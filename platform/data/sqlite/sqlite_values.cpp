#include "platform/data/sqlite/sqlite_values.h"

#include "platform/data/bound_value.h"
#include "platform/data/result_set.h"

#include <sqlite3.h>

namespace data {

int SqliteValues::bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    const BoundValue bound(value);
    switch (bound.kind()) {
    case BoundValue::Kind::Null:
        return sqlite3_bind_null(statement, index);
    case BoundValue::Kind::Integer:
        return sqlite3_bind_int64(statement, index, bound.integer());
    case BoundValue::Kind::Real:
        return sqlite3_bind_double(statement, index, bound.real());
    case BoundValue::Kind::Blob:
        return sqlite3_bind_blob64(statement, index, bound.bytes().constData(), sqlite3_uint64(bound.bytes().size()),
                                   SQLITE_TRANSIENT);
    case BoundValue::Kind::Text:
    case BoundValue::Kind::Date:
        break;
    }
    return sqlite3_bind_text64(statement, index, bound.bytes().constData(), sqlite3_uint64(bound.bytes().size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

QVariant SqliteValues::column(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(statement, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(statement, column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(statement, column);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(statement, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(statement, column)));
    }
    }
}

QVariantList SqliteValues::row(sqlite3_stmt* statement, int columns)
{
    QVariantList row;
    row.reserve(columns);
    for (int c = 0; c < columns; ++c)
        row << column(statement, c);
    return row;
}

void SqliteValues::describe(sqlite3_stmt* statement, ResultSet& header)
{
    const int count = sqlite3_column_count(statement);
    for (int c = 0; c < count; ++c) {
        header.columns << QString::fromUtf8(sqlite3_column_name(statement, c));
        header.declaredTypes << QString::fromUtf8(sqlite3_column_decltype(statement, c));
    }
}

} // namespace data
