#pragma once

#include <QVariant>

struct sqlite3_stmt;

namespace data {

struct ResultSet;
class RowBuffer;

// Values between the kernel and SQLite: a bound value by its BoundValue kind (dates as their
// stored text), a column's value as the kernel reads it (qint64, double, QString, QByteArray,
// null).
class SqliteValues {
public:
    // Returns SQLite's result code.
    static int bind(sqlite3_stmt* statement, int index, const QVariant& value);
    static QVariant column(sqlite3_stmt* statement, int column);
    static void appendRow(sqlite3_stmt* statement, int columns, RowBuffer& rows);
    static void describe(sqlite3_stmt* statement, ResultSet& header);
};

} // namespace data
