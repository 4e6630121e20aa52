#include "host/database/table_writer.h"

#include "host/database/sql_runner.h"

#include "platform/data/connection.h"
#include "platform/data/stored_date.h"
#include "platform/error/database_error.h"
#include "platform/data/dialect/translator.h"

#include <sqlite3.h>

#include <stdexcept>

namespace hostdb {

namespace {

int bind(sqlite3_stmt* statement, int index, const QVariant& value)
{
    if (value.isNull())
        return sqlite3_bind_null(statement, index);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return sqlite3_bind_int64(statement, index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return sqlite3_bind_double(statement, index, value.toDouble());
    case QMetaType::QByteArray: {
        const QByteArray bytes = value.toByteArray();
        return sqlite3_bind_blob64(statement, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
    }
    default: {
        const QByteArray text = value.toString().toUtf8();
        return sqlite3_bind_text64(statement, index, text.constData(), sqlite3_uint64(text.size()), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    }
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
    try {
        for (const data::dialect::Statement& translated : data::dialect::translate(sql, connection_.catalog())) {
            Step step{nullptr, {}, translated.sql};
            const QByteArray text = translated.sql.toUtf8();
            if (!connection_.isPostgres() && sqlite3_prepare_v2(connection_.handle(), text.constData(), int(text.size()), &step.statement, nullptr)
                != SQLITE_OK)
                throw data::DatabaseError(table_ + QStringLiteral(": ")
                                          + QString::fromUtf8(sqlite3_errmsg(connection_.handle())));
            steps_ << step;
            for (const QString& name : translated.parameters) {
                bool ok = false;
                const int position = name.toInt(&ok);
                if (!ok || position < 1 || position > columnCount_)
                    throw std::logic_error(("unexpected parameter in insert: " + name).toStdString());
                steps_.last().columnOfParameter << position - 1;
            }
        }
    } catch (...) {
        for (const Step& step : steps_)
            sqlite3_finalize(step.statement);
        throw;
    }
}

TableWriter::~TableWriter()
{
    for (const Step& step : steps_)
        sqlite3_finalize(step.statement);
}

void TableWriter::run(const Step& step, const QVariantList& row)
{
    if (connection_.isPostgres()) {
        QVariantList values;
        for (const int column : step.columnOfParameter)
            values << row.at(column);
        try {
            connection_.execute(step.sql, values);
        } catch (const data::DatabaseError& e) {
            throw data::DatabaseError(table_ + QStringLiteral(": ") + e.message(), e.kind(), e.nativeCode());
        }
        return;
    }
    sqlite3_stmt* statement = step.statement;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (int i = 0; i < step.columnOfParameter.size(); ++i)
        if (bind(statement, i + 1, row.at(step.columnOfParameter.at(i))) != SQLITE_OK)
            break;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(connection_.handle()));
        sqlite3_reset(statement);
        throw data::DatabaseError(table_ + QStringLiteral(": ") + message);
    }
}

void TableWriter::add(const QVariantList& row)
{
    if (row.size() != columnCount_)
        throw std::logic_error(QStringLiteral("%1: %2 values for %3 columns")
                                   .arg(table_).arg(row.size()).arg(columnCount_).toStdString());
    QVariantList converted;
    converted.reserve(row.size());
    for (const QVariant& value : row)
        converted << data::StoredDate::engineValue(value);
    for (const Step& step : steps_)
        run(step, converted);
    ++count_;
}

void TableWriter::addAll(const QList<QVariantList>& rows)
{
    for (const QVariantList& row : rows)
        add(row);
}

} // namespace hostdb
