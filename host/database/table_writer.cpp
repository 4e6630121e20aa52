/*
 * Turns one INSERT into prepared statements and replays them for each row. The constructor builds
 * the SQL, translates it for the connection's catalog and stores a step per resulting statement.
 * add() checks the row and passes it through the steps in order. The connection is held by
 * reference, so it must outlive the writer.
 */
#include "host/database/table_writer.h"

#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/error/database_error.h"
#include "platform/data/dialect/translator.h"

#include <stdexcept>

namespace hostdb {

namespace {

// Kind and native code are carried over, so callers can still tell errors apart; only the message
// gains the table's name.
data::DatabaseError inTable(const QString& table, const data::DatabaseError& e)
{
    return data::DatabaseError(table + QStringLiteral(": ") + e.message(), e.kind(), e.nativeCode());
}

} // namespace

TableWriter::TableWriter(data::Connection& connection, const QString& table, const QStringList& columns)
    : connection_(connection), table_(table), columnCount_(int(columns.size()))
{
    QStringList markers;
    for (int i = 1; i <= columnCount_; ++i)
        markers << QStringLiteral(":%1").arg(i);
    const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), markers.join(QStringLiteral(", ")));
    // One insert may translate into several statements, each with its own parameter order. With
    // three columns, parameters "3", "1" are stored as 2, 0, so that step binds row.at(2), then
    // row.at(0).
    for (const data::dialect::Statement& translated : data::dialect::translate(sql, connection_.catalog())) {
        Step step{translated.sql, {}};
        for (const QString& name : translated.parameters) {
            bool ok = false;
            const int position = name.toInt(&ok);
            if (!ok || position < 1 || position > columnCount_)
                throw std::logic_error(("unexpected parameter in insert: " + name).toStdString());
            step.columnOfParameter << position - 1;
        }
        try {
            connection_.prepare(step.sql);
        } catch (const data::DatabaseError& e) {
            throw inTable(table_, e);
        }
        steps_ << step;
    }
}

void TableWriter::run(const Step& step, const QVariantList& row)
{
    QVariantList values;
    values.reserve(step.columnOfParameter.size());
    for (const int column : step.columnOfParameter)
        values << row.at(column);
    try {
        connection_.execute(step.sql, values);
    } catch (const data::DatabaseError& e) {
        throw inTable(table_, e);
    }
}

void TableWriter::add(const QVariantList& row)
{
    // The exact size keeps every stored column index within the row.
    if (row.size() != columnCount_)
        throw std::logic_error(QStringLiteral("%1: %2 values for %3 columns")
                                   .arg(table_).arg(row.size()).arg(columnCount_).toStdString());
    for (const Step& step : steps_)
        run(step, row);
    // Reached only when all steps ran, so a row that raised is not counted.
    ++count_;
}

void TableWriter::addAll(const QList<QVariantList>& rows)
{
    for (const QVariantList& row : rows)
        add(row);
}

} // namespace hostdb
