/*
 * Runs Oracle text on a SQLite file for the tests. The constructor opens the file and prepares the
 * connection, which yields the catalog that translate() needs; run() then translates the whole
 * text, binds each statement's parameters by name and steps it, turning engine failures into
 * DatabaseError. value() and error() are thin layers over run(), while columnNames() only
 * prepares. Statements are finalized before their result or engine error leaves the method, and
 * the routines go before the connection is closed.
 */
#include "dialect_db.h"

#include "platform/data/dialect/routine_registry.h"
#include "platform/error/database_error.h"

#include <sqlite3.h>

#include <stdexcept>

namespace testsupport {

DialectDb::DialectDb(const QString& file, const QString& user)
{
    if (sqlite3_open(file.toUtf8().constData(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open");
    prepared_ = data::dialect::prepareConnection(db_, {user});
}

DialectDb::~DialectDb()
{
    prepared_.routines.reset(); // the routines' statements first: the engine closes no connection with statements left
    sqlite3_close_v2(db_);
}

namespace {

// SQLite counts parameters from 1. SQLITE_TRANSIENT makes the engine copy the text, which is
// needed because the UTF-8 buffer dies at the end of the call.
void bind(sqlite3_stmt* st, int index, const QVariant& v)
{
    if (!v.isValid() || v.isNull()) sqlite3_bind_null(st, index);
    else if (v.typeId() == QMetaType::Int || v.typeId() == QMetaType::LongLong) sqlite3_bind_int64(st, index, v.toLongLong());
    else if (v.typeId() == QMetaType::Double) sqlite3_bind_double(st, index, v.toDouble());
    else sqlite3_bind_text(st, index, v.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
}

QString cell(sqlite3_stmt* st, int col)
{
    // Checked first so that null stays distinct from empty text, which comes back as an empty
    // string.
    if (sqlite3_column_type(st, col) == SQLITE_NULL) return QStringLiteral("<null>");
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
}

} // namespace

std::vector<DialectDb::Row> DialectDb::run(const QString& oracleSql, const QMap<QString, QVariant>& params)
{
    std::vector<Row> result;
    for (const data::dialect::Statement& s : data::dialect::translate(oracleSql, prepared_.catalog)) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db_, s.sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
            const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
            sqlite3_finalize(st);
            throw data::DatabaseError(message + QStringLiteral(" [") + s.sql + u']');
        }
        for (int k = 0; k < s.parameters.size(); ++k) {
            QVariant v;
            // Names match whatever their case; a parameter missing from params leaves v invalid
            // and is bound as null.
            for (auto it = params.begin(); it != params.end(); ++it)
                if (it.key().compare(s.parameters[k], Qt::CaseInsensitive) == 0) v = it.value();
            bind(st, k + 1, v);
        }
        std::vector<Row> rows;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) row << cell(st, c);
            rows.push_back(row);
        }
        // Copied before any further call on the connection can replace the message.
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) throw data::DatabaseError(message);
        // A later statement without rows, such as a DELETE after a SELECT, leaves the earlier rows
        // in place.
        if (!rows.empty()) result = rows;
    }
    return result;
}

QString DialectDb::value(const QString& oracleSql, const QMap<QString, QVariant>& params)
{
    const auto rows = run(oracleSql, params);
    return rows.empty() || rows.front().isEmpty() ? QStringLiteral("<no rows>") : rows.front().front();
}

QStringList DialectDb::columnNames(const QString& oracleSql)
{
    const QList<data::dialect::Statement> statements = data::dialect::translate(oracleSql, prepared_.catalog);
    sqlite3_stmt* st = nullptr;
    // Only the last statement is prepared and nothing is stepped, so objects that earlier
    // statements of the text would create must already exist.
    if (sqlite3_prepare_v2(db_, statements.last().sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db_));
        sqlite3_finalize(st);
        throw data::DatabaseError(message + QStringLiteral(" [") + statements.last().sql + u']');
    }
    QStringList names;
    for (int c = 0; c < sqlite3_column_count(st); ++c) names << QString::fromUtf8(sqlite3_column_name(st, c));
    sqlite3_finalize(st);
    return names;
}

QString DialectDb::error(const QString& oracleSql, const QMap<QString, QVariant>& params)
{
    try {
        run(oracleSql, params);
    } catch (const data::DatabaseError& e) {
        return e.message();
    }
    return {};
}

} // namespace testsupport
