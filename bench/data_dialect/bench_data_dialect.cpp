// Cost of preparing a connection (functions, routines, temporary tables, schema catalog) and of
// a rewritten Oracle query against the same query written by hand for SQLite.
#include "platform/data/dialect/connection_setup.h"
#include "platform/data/dialect/own_tables_scope.h"
#include "platform/data/dialect/routine_registry.h"
#include "platform/data/dialect/translator.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace {

// A connection prepared for the dialect, with the catalog its statements are translated for.
struct Prepared {
    sqlite3* db = nullptr;
    data::dialect::PreparedConnection dialect;

    explicit Prepared(const QString& file)
    {
        sqlite3_open(file.toUtf8().constData(), &db);
        dialect = data::dialect::prepareConnection(db, {QStringLiteral("bench")});
    }
    ~Prepared()
    {
        dialect.routines.reset();
        sqlite3_close(db);
    }
    Prepared(const Prepared&) = delete;
    Prepared& operator=(const Prepared&) = delete;
};

void exec(const Prepared& p, const QString& oracle)
{
    sqlite3* db = p.db;
    for (const auto& s : data::dialect::translate(oracle, p.dialect.catalog))
        if (sqlite3_exec(db, s.sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
}

// A file with 40 tables, 20 routines, one temporary table and 2000 manifests, every company
// having manifests in every month.
struct Fixture {
    QTemporaryDir dir;
    QString file = dir.filePath(QStringLiteral("bench.sqlite"));

    Fixture()
    {
        const Prepared db(file);
        const data::dialect::OwnTablesScope ownTables;  // the routines, as the database's builder writes them
        exec(db, QStringLiteral("CREATE TABLE SYS_ROUTINE(NAME TEXT PRIMARY KEY, KIND TEXT, ARG_COUNT INTEGER, BODY TEXT)"));
        for (int t = 0; t < 40; ++t)
            exec(db, QStringLiteral("CREATE TABLE ORVEL_VEN.TABELA_%1 (ID NUMBER(10) PRIMARY KEY, DATA DATE, NOME VARCHAR2(60))").arg(t));
        for (int r = 0; r < 20; ++r)
            exec(db, QStringLiteral("INSERT INTO SYS_ROUTINE VALUES ('ORVEL.PKG_BENCH.F%1', 'FUNCTION', 1, 'SELECT :1 + %1 FROM DUAL')").arg(r));
        exec(db, QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ORVEL.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER) ON COMMIT PRESERVE ROWS"));
        exec(db, QStringLiteral("CREATE TABLE ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) PRIMARY KEY, "
                                "CODIGO_EMPRESA NUMBER(4), DATA DATE, PESO NUMBER(15,3), OBSERVACOES VARCHAR2(200))"));
        sqlite3_exec(db.db, "BEGIN", nullptr, nullptr, nullptr);
        for (int k = 1; k <= 2000; ++k)
            sqlite3_exec(db.db, QStringLiteral("INSERT INTO ORVEL_VEN__ROMANEIO VALUES (%1, %2, '2026-%3-%4 00:00:00', %5, NULL)")
                                 .arg(k).arg(k % 3 + 1).arg(k / 3 % 12 + 1, 2, 10, QLatin1Char('0')).arg(k % 28 + 1, 2, 10, QLatin1Char('0'))
                                 .arg(k * 1.5).toUtf8().constData(), nullptr, nullptr, nullptr);
        sqlite3_exec(db.db, "COMMIT", nullptr, nullptr, nullptr);
    }
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_OpenAndPrepareConnection(benchmark::State& state)
{
    const QString file = fixture().file;
    for (auto _ : state)
        const Prepared db(file);
}
BENCHMARK(BM_OpenAndPrepareConnection)->Unit(benchmark::kMicrosecond);

// The same manifests of company 1 in February, written in Oracle's SQL (run through the
// dialect: TO_CHAR of a number and of a date, ||, NVL, DECODE, TRUNC of a date) and by hand for SQLite.
const QString kOracleQuery = QStringLiteral(
    "SELECT R.SEQUENCIAL_ROMANEIO, TO_CHAR(R.CODIGO_EMPRESA, '09') || ' - ' || NVL(R.OBSERVACOES, 'sem') OBS, "
    "TO_CHAR(R.DATA, 'DD/MM/YYYY') DIA, SUM(R.PESO) OVER (PARTITION BY R.CODIGO_EMPRESA) TOTAL FROM ORVEL_VEN.ROMANEIO R "
    "WHERE R.CODIGO_EMPRESA = DECODE(NVL(:EMPRESA, 0), 0, R.CODIGO_EMPRESA, :EMPRESA) "
    "AND TRUNC(R.DATA) BETWEEN '01/02/2026' AND '28/02/2026' ORDER BY R.DATA, R.SEQUENCIAL_ROMANEIO");
const QString kSqliteQuery = QStringLiteral(
    "SELECT R.SEQUENCIAL_ROMANEIO, printf(' %02d', R.CODIGO_EMPRESA) || ' - ' || coalesce(R.OBSERVACOES, 'sem') OBS, "
    "strftime('%d/%m/%Y', R.DATA) DIA, SUM(R.PESO) OVER (PARTITION BY R.CODIGO_EMPRESA) TOTAL FROM ORVEL_VEN__ROMANEIO R "
    "WHERE R.CODIGO_EMPRESA = CASE WHEN coalesce(?1, 0) = 0 THEN R.CODIGO_EMPRESA ELSE ?1 END "
    "AND date(R.DATA) BETWEEN '2026-02-01' AND '2026-02-28' ORDER BY R.DATA, R.SEQUENCIAL_ROMANEIO");

// Runs the query once (translating it first when it is Oracle's) and gives its row count.
int runOnce(const Prepared& p, const QString& sql, bool oracle)
{
    sqlite3* db = p.db;
    const QString text = oracle ? data::dialect::translate(sql, p.dialect.catalog).front().sql : sql;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, text.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_int(st, 1, 1);
    int rows = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ++rows;
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
    return rows;
}

void runQuery(benchmark::State& state, const QString& sql, bool oracle)
{
    const Prepared db(fixture().file);
    int rows = 0;
    for (auto _ : state) {
        rows = runOnce(db, sql, oracle);
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = rows;
}

void BM_RewrittenOracleQuery(benchmark::State& state)
{
    runQuery(state, kOracleQuery, true);
}
BENCHMARK(BM_RewrittenOracleQuery)->Unit(benchmark::kMicrosecond);

void BM_HandWrittenSqliteQuery(benchmark::State& state)
{
    runQuery(state, kSqliteQuery, false);
}
BENCHMARK(BM_HandWrittenSqliteQuery)->Unit(benchmark::kMicrosecond);

// The two queries of the ratio under names of their own, so that a profiler counts them apart:
//   valgrind --tool=callgrind --toggle-collect='*runOracleQuery*' --toggle-collect='*runSqliteQuery*' \
//       build/bin/bench_data_dialect --benchmark_filter=Ratio
//   callgrind_annotate --inclusive=yes callgrind.out.<pid> | grep -E 'run(Oracle|Sqlite)Query'
[[gnu::noinline]] int runOracleQuery(const Prepared& db) { return runOnce(db, kOracleQuery, true); }
[[gnu::noinline]] int runSqliteQuery(const Prepared& db) { return runOnce(db, kSqliteQuery, false); }

// Both queries in turn on one connection; "ratio" is the median of Oracle-through-dialect time
// over hand-written time, pair by pair, so that load shared with other work cancels out. Each runs
// once first, outside the pairs (the connection's first translation of the Oracle text).
void BM_OracleOverSqliteRatio(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    const Prepared db(fixture().file);
    runOnce(db, kOracleQuery, true);
    runOnce(db, kSqliteQuery, false);
    std::vector<double> ratios;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const int oracleRows = runOracleQuery(db);
        const auto t1 = Clock::now();
        const int sqliteRows = runSqliteQuery(db);
        const auto t2 = Clock::now();
        if (oracleRows != sqliteRows || oracleRows == 0) {
            state.SkipWithError("the two queries disagree or return no row");
            break;
        }
        ratios.push_back(std::chrono::duration<double>(t1 - t0).count() / std::chrono::duration<double>(t2 - t1).count());
    }
    if (!ratios.empty()) {
        std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
        state.counters["ratio"] = ratios[ratios.size() / 2];
    }
}
BENCHMARK(BM_OracleOverSqliteRatio)->Unit(benchmark::kMicrosecond);

void BM_TranslateUncachedText(benchmark::State& state)
{
    const Prepared db(fixture().file);
    // Numbered across the benchmark's runs, so that no text repeats and each translation misses the cache.
    static int n = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(data::dialect::translate(
            QStringLiteral("SELECT NVL(A, 0) || 'x' FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = %1 ORDER BY 1").arg(++n), db.dialect.catalog));
}
BENCHMARK(BM_TranslateUncachedText)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
