/*
 * Moves values across the SQLite boundary in both directions. Before a run, each parameter is
 * bound according to its BoundValue kind; after a step, the current row is read column by column
 * by the storage class SQLite reports and appended to a RowBuffer. Column names and declared types
 * are collected separately into the ResultSet. Parameter indexes start at 1, column indexes at 0.
 */
#include "platform/data/sqlite/sqlite_values.h"

#include "platform/data/bound_value.h"
#include "platform/data/result_set.h"
#include "platform/data/row_buffer.h"

#include <QAnyStringView>
#include <QUtf8StringView>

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
    // SQLITE_TRANSIENT makes SQLite copy the bytes during the call; bound is a local and is gone
    // before the statement runs.
    case BoundValue::Kind::Blob:
        return sqlite3_bind_blob64(statement, index, bound.bytes().constData(), sqlite3_uint64(bound.bytes().size()),
                                   SQLITE_TRANSIENT);
    case BoundValue::Kind::Text:
    case BoundValue::Kind::Date:
        break;
    }
    // Text and dates share this path, so a date reaches SQLite as UTF-8 text.
    return sqlite3_bind_text64(statement, index, bound.bytes().constData(), sqlite3_uint64(bound.bytes().size()),
                               SQLITE_TRANSIENT, SQLITE_UTF8);
}

namespace {

QVariant valueOf(sqlite3_stmt* statement, int column, int type)
{
    switch (type) {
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

// A list repeats many texts from row to row (the company, the city, the status): a text equal
// to the one above it shares that one's string instead of making its own.
QVariant textSharedWith(sqlite3_stmt* statement, int column, const QVariant* above)
{
    // The text is fetched before its length, since fetching may convert the value and so change
    // the byte count.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    const int bytes = sqlite3_column_bytes(statement, column);
    // SQLite types values, not columns, so the cell above may hold a number or null and its type
    // is checked before the cast. The comparison reads UTF-8 against UTF-16 directly, without
    // building a string first.
    if (above && above->typeId() == QMetaType::QString
        && QAnyStringView::equal(QUtf8StringView(text, bytes), *static_cast<const QString*>(above->constData())))
        return *above;
    return QVariant(QString::fromUtf8(text, bytes));
}

} // namespace

QVariant SqliteValues::column(sqlite3_stmt* statement, int column)
{
    return valueOf(statement, column, sqlite3_column_type(statement, column));
}

void SqliteValues::appendRow(sqlite3_stmt* statement, int columns, RowBuffer& rows)
{
    // Index of the last finished row, or -1 for the first row, which has nothing to share with.
    const int above = rows.rowCount() - 1;
    for (int c = 0; c < columns; ++c) {
        // Read before the value, because SQLite leaves the type undefined once a column was
        // converted.
        const int type = sqlite3_column_type(statement, c);
        if (type == SQLITE_TEXT)
            rows.append(textSharedWith(statement, c, above >= 0 ? &rows.at(above, c) : nullptr));
        else
            rows.append(valueOf(statement, c, type));
    }
    rows.endRow();
}

void SqliteValues::describe(sqlite3_stmt* statement, ResultSet& header)
{
    const int count = sqlite3_column_count(statement);
    for (int c = 0; c < count; ++c) {
        header.columns << QString::fromUtf8(sqlite3_column_name(statement, c));
        // An expression such as count(*) has no declared type: SQLite returns null and an empty
        // string is added, which keeps both lists the same length.
        header.declaredTypes << QString::fromUtf8(sqlite3_column_decltype(statement, c));
    }
}

} // namespace data
