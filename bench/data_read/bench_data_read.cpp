// Reading rows through the data layer against a plain sqlite3_step loop: every row of the freight
// bill table (ORVEL_FRO.CONHECIMENTO_FRETE of the demo database at scale 10, its bills copied under
// new numbers up to `rows`, 100,000 by default), each value read as the caller gets it (a number,
// a text, the date of emission as a QDateTime).
//   plain   sqlite3_prepare_v2 and sqlite3_step, values as qint64, double or QString, the date
//           read from its stored text by hand;
//   query   data::Query: open reads every row (held flat, one array for the result), then each
//           field's value, record by record;
//   cursor  data::Connection::Cursor, 200 rows at a time into a flat buffer, each packet dropped
//           once read.
// Medians of alternating pairs; the ratios to the plain loop (goal: 1.5x at most) and the peak
// memory each reader adds (the cursor's stays flat whatever the number of rows).
//   build/bin/bench_data_read [rows [pairs]]
#include "bench/support/paired_runs.h"
#include "bench/support/process_memory.h"
#include "bench/support/scaled_database.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/drivers/builtin_drivers.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/data/row_buffer.h"
#include "platform/data/statement_runner.h"
#include "platform/data/stored_date.h"
#include "platform/error/database_error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <malloc.h>
#include <sqlite3.h>

#include <stdexcept>

namespace {

const QString kOracleSql = QStringLiteral("SELECT * FROM ORVEL_FRO.CONHECIMENTO_FRETE ORDER BY SEQUENCIAL_CTRC");
const char* const kSqliteSql = "SELECT * FROM ORVEL_FRO__CONHECIMENTO_FRETE ORDER BY SEQUENCIAL_CTRC";

void exec(sqlite3* db, const QString& sql)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message ? message : "";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

qint64 countOf(sqlite3* db)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM ORVEL_FRO__CONHECIMENTO_FRETE", -1, &st, nullptr);
    const qint64 n = sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : 0;
    sqlite3_finalize(st);
    return n;
}

// The demo database's bills copied under new keys until the table holds `rows`.
QString freightTable(const QString& folder, qint64 rows, QTextStream& out)
{
    const QString path = QDir(folder).filePath(QStringLiteral("erp-bench-read-%1.db").arg(rows));
    if (QFile::exists(path))
        return path;
    const QString building = path + QStringLiteral(".building");
    QFile::remove(building);
    benchsupport::createScaledDatabase(building, 10, out);
    sqlite3* db = nullptr;
    sqlite3_open(building.toUtf8().constData(), &db);
    exec(db, QStringLiteral("CREATE TEMP TABLE ORIGINAL AS SELECT * FROM ORVEL_FRO__CONHECIMENTO_FRETE"));
    const qint64 original = countOf(db);
    exec(db, QStringLiteral("BEGIN"));
    for (qint64 copy = 1; countOf(db) < rows; ++copy) {
        exec(db, QStringLiteral("CREATE TEMP TABLE COPIA AS SELECT * FROM ORIGINAL LIMIT %1").arg(rows - countOf(db)));
        exec(db, QStringLiteral("UPDATE COPIA SET SEQUENCIAL_CTRC = SEQUENCIAL_CTRC + %1, NUMERO_CTRC = NUMERO_CTRC + %1, "
                                "DATA_EMISSAO = datetime(DATA_EMISSAO, '-%2 days')")
                 .arg(copy * 10000000).arg(copy));
        exec(db, QStringLiteral("INSERT INTO ORVEL_FRO__CONHECIMENTO_FRETE SELECT * FROM COPIA"));
        exec(db, QStringLiteral("DROP TABLE COPIA"));
    }
    exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
    QFile::rename(building, path);
    out << "  " << original << " bills copied up to " << rows << " rows\n";
    out.flush();
    return path;
}

// What every reader hands back, so that none of the work is left out.
struct Totals {
    qint64 rows = 0;
    qint64 characters = 0;
    double numbers = 0;
    qint64 seconds = 0; // of the dates, since 2000
};

const QDateTime kEpoch(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);

void add(Totals& totals, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QString: totals.characters += value.toString().size(); break;
    case QMetaType::LongLong:
    case QMetaType::Double: totals.numbers += value.toDouble(); break;
    case QMetaType::QDateTime: totals.seconds += kEpoch.secsTo(value.toDateTime()); break;
    default: break;
    }
}

Totals plainRead(sqlite3* db, int dateColumn)
{
    Totals totals;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kSqliteSql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    const int columns = sqlite3_column_count(st);
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++totals.rows;
        for (int c = 0; c < columns; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_INTEGER: add(totals, QVariant(qint64(sqlite3_column_int64(st, c)))); break;
            case SQLITE_FLOAT: add(totals, QVariant(sqlite3_column_double(st, c))); break;
            case SQLITE_TEXT: {
                const QString text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                                                       sqlite3_column_bytes(st, c));
                add(totals, c == dateColumn ? QVariant(data::StoredDate::fromText(text)) : QVariant(text));
                break;
            }
            default: break;
            }
        }
    }
    sqlite3_finalize(st);
    return totals;
}

Totals queryRead(const QString& databaseName)
{
    Totals totals;
    data::Query q;
    q.setDatabaseName(databaseName);
    q.setSql({kOracleSql});
    q.open();
    for (; !q.eof(); q.next()) {
        ++totals.rows;
        for (int c = 0; c < q.fieldCount(); ++c)
            add(totals, q.field(c).value());
    }
    return totals;
}

Totals cursorRead(data::Connection& connection, int dateColumn)
{
    Totals totals;
    data::StatementRunner::run(
        connection, kOracleSql, [](const QString&) { return QVariant(); }, nullptr,
        [&](const QString& sql, const QVariantList& values) {
            data::ResultSet header;
            const auto cursor = connection.openCursor(sql, values, header);
            data::RowBuffer packet;
            for (bool more = true; more;) {
                packet.clear();
                more = cursor->fetch(data::Query::kPacketRecords, packet);
                for (int r = 0; r < packet.rowCount(); ++r) {
                    ++totals.rows;
                    for (int c = 0; c < packet.columns(); ++c) {
                        const QVariant& value = packet.at(r, c);
                        add(totals, c == dateColumn ? QVariant(data::StoredDate::fromText(value.toString())) : value);
                    }
                }
            }
        });
    return totals;
}

// Peak memory above what the process held before `read` ran, in kB.
long addedPeak(const std::function<void()>& read)
{
    malloc_trim(0);
    benchsupport::resetPeak();
    const long before = benchsupport::statusKilobytes("VmRSS:");
    read();
    return benchsupport::peakKilobytes() - before;
}

} // namespace

int main(int argc, char** argv)
{
    data::BuiltinDrivers::install();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const qint64 rows = argc > 1 ? QString::fromLatin1(argv[1]).toLongLong() : 100000;
    const int pairs = argc > 2 ? QString::fromLatin1(argv[2]).toInt() : 5;
    try {
        const QString path = freightTable(QDir::tempPath(), rows, out);
        sqlite3* db = nullptr;
        if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error("cannot open the database");
        data::Connection connection(path, QStringLiteral("ORVEL"));
        data::Database database(QStringLiteral("Bench_Base"));
        database.attach(&connection);
        data::ResultSet header;
        connection.openCursor(QString::fromLatin1(kSqliteSql) + QStringLiteral(" LIMIT 0"), {}, header);
        const int dateColumn = int(header.columns.indexOf(QStringLiteral("DATA_EMISSAO")));

        Totals plain, query, cursor;
        const auto queryPairs = benchsupport::runPairs(pairs, [&] { query = queryRead(QStringLiteral("Bench_Base")); },
                                                       [&] { plain = plainRead(db, dateColumn); });
        const auto cursorPairs = benchsupport::runPairs(pairs, [&] { cursor = cursorRead(connection, dateColumn); },
                                                        [&] { plain = plainRead(db, dateColumn); });
        if (plain.rows != rows || query.rows != rows || cursor.rows != rows || query.seconds != plain.seconds
            || cursor.seconds != plain.seconds || query.characters != plain.characters)
            throw std::runtime_error("the readers did not read the same rows and values");
        const long plainPeak = addedPeak([&] { plainRead(db, dateColumn); });
        const long queryPeak = addedPeak([&] { queryRead(QStringLiteral("Bench_Base")); });
        const long cursorPeak = addedPeak([&] { cursorRead(connection, dateColumn); });
        sqlite3_close(db);

        out << "Reading " << rows << " rows of the freight bill table, medians of " << pairs << " pairs; "
            << benchsupport::machineLoad() << "\n";
        out << "reader   ms                        ratio to plain          peak added (kB)\n";
        out << QStringLiteral("plain    %1  %2  %3\n").arg(queryPairs.baseline().text(1), -24).arg(QString(), -22).arg(plainPeak);
        out << QStringLiteral("query    %1  %2  %3\n").arg(queryPairs.measured().text(1), -24).arg(queryPairs.ratio().text(), -22).arg(queryPeak);
        out << QStringLiteral("cursor   %1  %2  %3\n").arg(cursorPairs.measured().text(1), -24).arg(cursorPairs.ratio().text(), -22).arg(cursorPeak);
    } catch (const std::exception& e) {
        out << "bench_data_read: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
