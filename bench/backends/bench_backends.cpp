// The two backends side by side: an SQLite file and a PostgreSQL server with orafce (the one
// $ERP_TEST_PG names, on which the program makes databases of its own and drops them at the end).
// On each, two ratios against SQL written by hand for that engine and run through its own client
// library, reading the same rows and turning every value into text: a statement prepared once
// and run again (sqlite3_prepare_v2 and sqlite3_step; PQprepare and PQexecPrepared), as the data
// layer keeps its prepared statements on both.
//   dialect query  an Oracle query (TO_CHAR, TRUNC, DECODE, NVL, ||) through data::Query, on the
//                  manifests of bench_data_dialect, written by the data layer on each backend;
//   freight bills  every freight bill of company 1 in the scaled demo database (created as
//                  `erp-host init-db --scale N` creates it, on the file and on the server) printed to ESC/P
//                  in layout 1 through the host's window, as bench_freight_bill and `print-ctrc`
//                  do it (one page per bill), against a hand-written read of the same bills (the
//                  window's columns, and its first packet again, as the window shows the list
//                  after printing) with the look-ups the job makes (billing types, rural
//                  properties) for the whole list;
//                  on the server also through a proxy delaying each packet 0-2 ms each way, the
//                  time per bill, which must stay flat as the delay grows.
// Alternating pairs (the order swaps each time, each side runs once before): the median of the
// pairs' ratios with their range, the machine's load before and after. Exits
// non-zero when the two sides of a ratio do not read the same number of rows, or none.
//   bash scripts/pg_cluster.sh run build/bin/bench_backends [scale [repetitions]]
// scale: of the demo database (10: about 1,800 bills of company 1); repetitions: of the freight
// bill batch (5), 40 times as many for the query.
#include "bench/support/delay_proxy.h"
#include "bench/support/paired_runs.h"
#include "bench/support/scaled_database.h"
#include "bench/support/server_database.h"
#include "host/database/sql_runner.h"
#include "host/freight_bill_window.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/drivers/builtin_drivers.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/error/database_error.h"
#include "platform/matrix/page_sink.h"
#include "printing/freight_bill/freight_bill_exports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

const data::dialect::ConnectionSettings kUser{QStringLiteral("ORVEL")};

// ---- the dialect query ---------------------------------------------------------------------

// The manifests of company 1 in February (56 rows), in Oracle's SQL and by hand for each engine.
const QString kOracleQuery = QStringLiteral(
    "SELECT R.SEQUENCIAL_ROMANEIO, TO_CHAR(R.CODIGO_EMPRESA, '09') || ' - ' || NVL(R.OBSERVACOES, 'sem') OBS, "
    "TO_CHAR(R.DATA, 'DD/MM/YYYY') DIA, SUM(R.PESO) OVER (PARTITION BY R.CODIGO_EMPRESA) TOTAL FROM ORVEL_VEN.ROMANEIO R "
    "WHERE R.CODIGO_EMPRESA = DECODE(NVL(:EMPRESA, 0), 0, R.CODIGO_EMPRESA, :EMPRESA) "
    "AND TRUNC(R.DATA) BETWEEN '01/02/2026' AND '28/02/2026' ORDER BY R.DATA, R.SEQUENCIAL_ROMANEIO");
const QByteArray kSqliteQuery = QByteArrayLiteral(
    "SELECT R.SEQUENCIAL_ROMANEIO, printf(' %02d', R.CODIGO_EMPRESA) || ' - ' || coalesce(R.OBSERVACOES, 'sem') OBS, "
    "strftime('%d/%m/%Y', R.DATA) DIA, SUM(R.PESO) OVER (PARTITION BY R.CODIGO_EMPRESA) TOTAL FROM ORVEL_VEN__ROMANEIO R "
    "WHERE R.CODIGO_EMPRESA = CASE WHEN coalesce(?1, 0) = 0 THEN R.CODIGO_EMPRESA ELSE ?1 END "
    "AND date(R.DATA) BETWEEN '2026-02-01' AND '2026-02-28' ORDER BY R.DATA, R.SEQUENCIAL_ROMANEIO");
const QByteArray kPostgresQuery = QByteArrayLiteral(
    "SELECT r.sequencial_romaneio, to_char(r.codigo_empresa, '09') || ' - ' || coalesce(r.observacoes, 'sem') obs, "
    "to_char(r.data, 'DD/MM/YYYY') dia, sum(r.peso) OVER (PARTITION BY r.codigo_empresa) total FROM orvel_ven__romaneio r "
    "WHERE r.codigo_empresa = CASE WHEN coalesce($1::integer, 0) = 0 THEN r.codigo_empresa ELSE $1::integer END "
    "AND date_trunc('day', r.data) BETWEEN '2026-02-01' AND '2026-02-28' ORDER BY r.data, r.sequencial_romaneio");

// 2,000 manifests of three companies over every month of 2026, written through the data layer
// so that both engines hold them in the types it gives Oracle's.
void writeManifests(const QString& location)
{
    {
        data::Connection connection(location, kUser, data::Connection::OpenMode::Create);
        hostdb::SqlRunner(connection).run(QStringLiteral(
            "CREATE TABLE ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) PRIMARY KEY, CODIGO_EMPRESA NUMBER(4), "
            "DATA DATE, PESO NUMBER(15,3), OBSERVACOES VARCHAR2(200))"));
    }
    data::Connection connection(location, kUser); // one that knows the new table
    hostdb::SqlRunner sql(connection);
    sql.begin();
    for (int k = 1; k <= 2000; ++k)
        sql.run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO VALUES (:1, :2, :3, :4, NULL)"),
                {k, k % 3 + 1, QDateTime(QDate(2026, k / 3 % 12 + 1, k % 28 + 1), QTime(0, 0)), k * 1.5});
    sql.commit();
}

// Each read gives its row count and adds the length of every value's text to `characters`.
int readThroughLayer(const QString& databaseName, qint64& characters)
{
    data::Query query;
    query.setDatabaseName(databaseName);
    query.setSql({kOracleQuery});
    query.paramByName(QStringLiteral("EMPRESA")).setAsInteger(1);
    query.open();
    int rows = 0;
    for (query.first(); !query.eof(); query.next(), ++rows)
        for (int f = 0; f < query.fieldCount(); ++f)
            characters += query.field(f).asString().size();
    return rows;
}

// A statement prepared once, as a program written for SQLite keeps it; each read rebinds and
// steps it again.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const QByteArray& sql) : db_(db)
    {
        if (sqlite3_prepare_v2(db, sql.constData(), -1, &st_, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~SqliteStatement() { sqlite3_finalize(st_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    int read(qint64& characters, const QByteArray& parameter = {})
    {
        sqlite3_reset(st_);
        if (!parameter.isNull())
            sqlite3_bind_text(st_, 1, parameter.constData(), int(parameter.size()), SQLITE_STATIC);
        int rows = 0;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(st_)) == SQLITE_ROW) {
            ++rows;
            for (int c = 0; c < sqlite3_column_count(st_); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
                characters += QString::fromUtf8(text, sqlite3_column_bytes(st_, c)).size();
            }
        }
        if (rc != SQLITE_DONE)
            throw std::runtime_error(sqlite3_errmsg(db_));
        return rows;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

int readPostgres(PGconn* pg, const QByteArray& sql, qint64& characters, const QByteArray& parameter = {})
{
    // Prepared once on the session and executed again, as the data layer keeps its statements.
    static std::set<std::pair<PGconn*, QByteArray>> prepared;
    const QByteArray name = "bench_" + QByteArray::number(qHash(sql));
    const int count = parameter.isNull() ? 0 : 1;
    if (prepared.insert({pg, name}).second) {
        PGresult* made = PQprepare(pg, name.constData(), sql.constData(), count, nullptr);
        const bool ok = PQresultStatus(made) == PGRES_COMMAND_OK;
        const std::string message = PQresultErrorMessage(made);
        PQclear(made);
        if (!ok)
            throw std::runtime_error(message);
    }
    const char* values[] = {parameter.constData()};
    PGresult* result = PQexecPrepared(pg, name.constData(), count, count ? values : nullptr, nullptr, nullptr, 0);
    if (PQresultStatus(result) != PGRES_TUPLES_OK) {
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        throw std::runtime_error(message);
    }
    const int rows = PQntuples(result);
    const int columns = PQnfields(result);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            characters += QString::fromUtf8(PQgetvalue(result, r, c), PQgetlength(result, r, c)).size();
    PQclear(result);
    return rows;
}

// ---- the freight bills ---------------------------------------------------------------------

class PageCounter : public matrix::PageSink {
public:
    void begin(const matrix::PageSetup&) override { pages = 0; }
    void page(const matrix::Page&) override { ++pages; }
    void end() override {}
    int pages = 0;
};

const QDate kEveryBill(2099, 12, 31);

void openList(host::FreightBillWindow& window)
{
    window.setCompany(1);
    window.setPeriod(QDate(1900, 1, 1), kEveryBill);
    window.setStatuses(true, true, true);
    window.refresh();
}

QList<qint64> listedBills(host::FreightBillWindow& window)
{
    openList(window);
    QList<qint64> bills;
    const int column = window.Q_Fretes->fieldByName(QStringLiteral("NUMERO_CTRC")).index();
    for (int row = 0; row < window.Q_Fretes->recordCount(); ++row)
        bills << window.Q_Fretes->valueAt(row, column).toLongLong();
    return bills;
}

// The job as print-ctrc runs it: list, select by number, print; its page count.
int printBills(host::FreightBillWindow& window, const QList<qint64>& bills)
{
    QFile escp(QDir::temp().filePath(QStringLiteral("erp-bench-backends.escp")));
    if (!escp.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + escp.fileName().toStdString());
    window.RDprint1->setOutputDevice(&escp);
    PageCounter counter;
    window.RDprint1->addObserver(&counter);
    openList(window);
    if (window.selectBills(bills))
        throw std::runtime_error("a bill is not listed");
    window.print(host::FreightBillWindow::Layout::Corvelo);
    window.RDprint1->removeObserver(&counter);
    window.RDprint1->setOutputDevice(nullptr);
    return counter.pages;
}

// The same list by hand (the window's columns, company, statuses and period), the first packet of
// it read again (the window shows the list again after printing), and the job's look-ups as a
// program written for the engine would make them for the whole list: the billing types of its
// freight invoices, the rural properties it names (with the city and state of their postal
// codes). Unquoted names and these functions read alike on both engines.
const QByteArray kBills = QByteArrayLiteral(
    "SELECT NUMERO_CTRC, STATUS, DATA_EMISSAO, NOME_REMETENTE, NOME_DESTINATARIO, VALOR_TOTAL, SEQUENCIAL_CTRC, "
    "CODIGO_NATUREZA_OPERACAO, END_REMETENTE, CID_REMETENTE, UF_REMETENTE, CPF_CNPJ_REMETENTE, RG_INSC_REMETENTE, "
    "coalesce(PROPRIEDADE_RURAL_REMETENTE, 0), ID_PROPRIEDADE_REMETENTE, END_DESTIN, CID_DESTIN, UF_DESTIN, "
    "ENDERECO_DESTINATARIO, CIDADE_DESTINATARIO, UF_DESTINATARIO, CPF_CNPJ_DESTINATARIO, RG_INSC_DESTINATARIO, "
    "coalesce(PROPRIEDADE_RURAL_DESTINATARIO, 0), ID_PROPRIEDADE_DESTINATARIO, NOME_CONSIGNATARIO, "
    "ENDERECO_CONSIGNATARIO, CIDADE_CONSIGNATARIO, UF_CONSIGNATARIO, QUEMPAGA, SEQUENCIAL_NOTA_SAIDA_FRETE, "
    "PESO_FRETE, VALOR_SUBTOTAL, VALOR_SEC_CAT, VALOR_PEDAGIO, VALOR_DESPESAS, VALOR_OUTROS, BASE_CALCULO, "
    "ALIQUOTA, VALOR_ICMS, DESCRICAO_NATUREZA, QTDE_VOLUMES, ESPECIE, PESO_FATURA, M3_LITROS, TOTAL_FATURA, "
    "NOTA_SAIDA_TRANSPORTADA, OBSERVACAO, RAZAO_SOCIAL_TRANSPORTADORA, ENDERECO_TRANSPORTADORA, "
    "CIDADE_TRANSPORTADORA, CGC_TRANSPORTADORA, TELEFONE_TRANSPORTADORA, NOME_MOTORISTA, CNH_MOTORISTA, "
    "RG_MOTORISTA, CPF_MOTORISTA, FONE_MOTORISTA, PLACA, PLACA_CARRETA, CIDADE_PLACA "
    "FROM ORVEL_FRO__CONHECIMENTO_FRETE WHERE CODIGO_EMPRESA = 1 AND STATUS IN ('P', 'I', 'C') "
    "AND DATA_EMISSAO BETWEEN '1900-01-01 00:00:00' AND '2099-12-31 00:00:00' ORDER BY NUMERO_CTRC");
const QByteArray kBillsShownAgain = kBills + " LIMIT 200";
const QByteArray kSqliteBillingTypes = QByteArrayLiteral(
    "SELECT DISTINCT RC.SEQUENCIAL_NOTA_SAIDA, EC.TIPO FROM ORVEL_FIN__RELACIONAMENTO_TITULO_RECEBER RC "
    "JOIN ORVEL_FIN__TITULO_RECEBER TR ON TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER "
    "JOIN ORVEL_FIN__ESPECIE_COBRANCA EC ON EC.ID_ESPECIE_COBRANCA = TR.ID_ESPECIE_COBRANCA "
    "WHERE RC.SEQUENCIAL_NOTA_SAIDA IN (SELECT SEQUENCIAL_NOTA_SAIDA_FRETE FROM ORVEL_FRO__CONHECIMENTO_FRETE "
    "WHERE CODIGO_EMPRESA = 1)");
const QByteArray kSqliteProperties = QByteArrayLiteral(
    "SELECT PR.PROPRIEDADE, coalesce(CI.NOME, PR.CIDADE), coalesce(CE.UF, PR.UF), PR.CPF, PR.INSCRICAO "
    "FROM ORVEL_FIN__PROPRIEDADE_RURAL PR LEFT JOIN ORVEL_FIN__CEP CE ON CE.CEP = PR.CEP "
    "LEFT JOIN ORVEL_FIN__CIDADE CI ON CI.ID_CIDADE = CE.CODIGO_CIDADE WHERE PR.ID_PROPRIEDADE IN ("
    "SELECT ID_PROPRIEDADE_REMETENTE FROM ORVEL_FRO__CONHECIMENTO_FRETE WHERE CODIGO_EMPRESA = 1 "
    "AND PROPRIEDADE_RURAL_REMETENTE = 1 UNION SELECT ID_PROPRIEDADE_DESTINATARIO FROM ORVEL_FRO__CONHECIMENTO_FRETE "
    "WHERE CODIGO_EMPRESA = 1 AND PROPRIEDADE_RURAL_DESTINATARIO = 1)");
const QByteArray kPostgresBillingTypes = kSqliteBillingTypes.toLower();
const QByteArray kPostgresProperties = kSqliteProperties.toLower();

// ---- timing and the table --------------------------------------------------------------------

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One side of a ratio: runs once and gives the rows it read.
using Side = std::function<int()>;

struct Ratio {
    int rows = 0;
    benchsupport::PairedRuns runs;
};

// Both sides once each first, then `pairs` pairs in alternating order: the median of the pairs'
// ratios with their range, and the medians of each side's times.
Ratio compare(const Side& measured, const Side& baseline, int pairs)
{
    const auto check = [](int a, int b) {
        if (a != b || a == 0)
            throw std::runtime_error(QStringLiteral("the two sides read %1 and %2 rows").arg(a).arg(b).toStdString());
    };
    Ratio ratio;
    ratio.rows = measured();
    check(ratio.rows, baseline());
    ratio.runs = benchsupport::runPairs(
        pairs, [&] { check(measured(), ratio.rows); }, [&] { check(baseline(), ratio.rows); });
    return ratio;
}

void printRow(QTextStream& out, const QString& backend, const QString& what, const Ratio& r)
{
    const benchsupport::Spread ratio = r.runs.ratio();
    out << QStringLiteral("%1 %2 %3 %4 ms %5 ms %6x (%7-%8)\n")
               .arg(backend, -10)
               .arg(what, -14)
               .arg(r.rows, 6)
               .arg(r.runs.measured().median, 9, 'f', 2)
               .arg(r.runs.baseline().median, 9, 'f', 2)
               .arg(ratio.median, 6, 'f', 2)
               .arg(ratio.low, 0, 'f', 2)
               .arg(ratio.high, 0, 'f', 2);
    out.flush();
}

struct Settings {
    int scale = 10;
    int repetitions = 5;
    int queryPairs() const { return repetitions * 40; }
};

Ratio dialectQuery(const QString& location, const Side& baseline, const Settings& settings)
{
    data::Connection connection(location, kUser);
    const QString name = QStringLiteral("Bench_Dialect");
    data::Database database(name, connection.session());
    database.attach(&connection);
    qint64 characters = 0;
    return compare([&] { return readThroughLayer(name, characters); }, baseline, settings.queryPairs());
}

Ratio freightBills(const QString& location, const Side& baseline, const Settings& settings)
{
    data::Connection connection(location, kUser);
    data::Database libraryDatabase(QStringLiteral("Data_Base"), connection.session());
    libraryDatabase.attach(&connection);
    host::FreightBillWindow window(connection, {&ex_Impressao_Frete_CTRC_Corvelo, &ex_impressao_frete_ctrc_tamiral});
    window.setKeepsSelectionAfterPrint(false); // as print-ctrc runs it
    const QList<qint64> bills = listedBills(window);
    return compare([&] { return printBills(window, bills); }, baseline, settings.repetitions);
}

// Creation messages go to `log`, the table's rows to `out`.
void runSqlite(QTextStream& log, QTextStream& out, const Settings& settings)
{
    QTemporaryDir dir;
    const QString manifests = dir.filePath(QStringLiteral("manifests.db"));
    const QString demo = dir.filePath(QStringLiteral("demo.db"));
    writeManifests(manifests);
    benchsupport::createScaledDatabase(demo, settings.scale, log);

    sqlite3* db = nullptr;
    const auto open = [&](const QString& file) {
        sqlite3_close(db);
        db = nullptr;
        if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
    };
    const std::unique_ptr<sqlite3*, void (*)(sqlite3**)> closer(&db, [](sqlite3** p) { sqlite3_close(*p); });
    qint64 characters = 0;
    open(manifests);
    const Ratio query = [&] {
        SqliteStatement statement(db, kSqliteQuery);
        return dialectQuery(manifests, [&] { return statement.read(characters, "1"); }, settings);
    }();
    open(demo);
    const Ratio bills = [&] {
        SqliteStatement list(db, kBills);
        SqliteStatement shownAgain(db, kBillsShownAgain);
        SqliteStatement types(db, kSqliteBillingTypes);
        SqliteStatement properties(db, kSqliteProperties);
        return freightBills(demo, [&] {
            types.read(characters);
            properties.read(characters);
            const int rows = list.read(characters);
            shownAgain.read(characters);
            return rows;
        }, settings);
    }();
    printRow(out, QStringLiteral("sqlite"), QStringLiteral("dialect query"), query);
    printRow(out, QStringLiteral("sqlite"), QStringLiteral("freight bills"), bills);
}

// The batch over TCP through a proxy that delays every packet each way: the job asks the server a
// fixed number of statements (the list, its look-ups, the refresh), not some per bill, so its time
// per bill must stay flat as the delay grows.
void delayedBills(QTextStream& out, const QString& server, const QString& demo, const Settings& settings)
{
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("postgresql"), -10)
               .arg(QStringLiteral("delay each way"), -14)
               .arg(QStringLiteral("bills"), 6)
               .arg(QStringLiteral("job ms"), 12)
               .arg(QStringLiteral("us/bill"), 9)
               .arg(QStringLiteral("round trips/job"), 16);
    double undelayed = 0;
    for (const int delayUs : {0, 500, 1000, 2000}) {
        benchsupport::DelayProxy proxy(server, std::chrono::microseconds(delayUs));
        data::Connection connection(proxy.through(demo), kUser);
        data::Database libraryDatabase(QStringLiteral("Data_Base"), connection.session());
        libraryDatabase.attach(&connection);
        host::FreightBillWindow window(connection, {&ex_Impressao_Frete_CTRC_Corvelo, &ex_impressao_frete_ctrc_tamiral});
        window.setKeepsSelectionAfterPrint(false);
        const QList<qint64> bills = listedBills(window);
        std::vector<double> ms;
        for (int r = 0; r < std::max(3, settings.repetitions / 2); ++r) {
            QElapsedTimer timer;
            timer.start();
            if (printBills(window, bills) != bills.size())
                throw std::runtime_error("the delayed batch printed another number of pages");
            ms.push_back(timer.nsecsElapsed() / 1e6);
        }
        const double job = median(ms);
        if (delayUs == 0)
            undelayed = job;
        // What the delay added, in round trips of twice the delay: a count per job, not per bill.
        const QString trips = delayUs == 0 ? QStringLiteral("-") : QString::number((job - undelayed) / (2 * delayUs / 1000.0), 'f', 0);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
                   .arg(QStringLiteral("postgresql"), -10)
                   .arg(QStringLiteral("%1 ms").arg(delayUs / 1000.0, 0, 'f', 1), -14)
                   .arg(bills.size(), 6)
                   .arg(job, 9, 'f', 2)
                   .arg(job * 1000 / bills.size(), 9, 'f', 1)
                   .arg(trips, 16);
        out.flush();
    }
}

void runPostgres(QTextStream& log, QTextStream& out, const Settings& settings, const QString& server)
{
    benchsupport::ServerDatabases databases(server);
    const QString manifests = databases.create(QStringLiteral("manifests"));
    const QString demo = databases.create(QStringLiteral("demo"));
    writeManifests(manifests);
    benchsupport::createScaledDatabase(demo, settings.scale, log);

    PGconn* pg = nullptr;
    const auto open = [&](const QString& location) {
        PQfinish(pg);
        pg = PQconnectdb(location.toUtf8().constData());
        if (PQstatus(pg) != CONNECTION_OK)
            throw std::runtime_error(PQerrorMessage(pg));
    };
    const std::unique_ptr<PGconn*, void (*)(PGconn**)> closer(&pg, [](PGconn** p) { PQfinish(*p); });
    qint64 characters = 0;
    open(manifests);
    const Ratio query = dialectQuery(manifests, [&] { return readPostgres(pg, kPostgresQuery, characters, "1"); }, settings);
    open(demo);
    const Side handWritten = [&] {
        readPostgres(pg, kPostgresBillingTypes, characters);
        readPostgres(pg, kPostgresProperties, characters);
        const int rows = readPostgres(pg, kBills, characters);
        readPostgres(pg, kBillsShownAgain, characters);
        return rows;
    };
    const Ratio bills = freightBills(demo, handWritten, settings);
    printRow(out, QStringLiteral("postgresql"), QStringLiteral("dialect query"), query);
    printRow(out, QStringLiteral("postgresql"), QStringLiteral("freight bills"), bills);
    delayedBills(out, server, demo, settings);
}

} // namespace

int main(int argc, char** argv)
{
    data::BuiltinDrivers::install();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The databases made here are thrown away: a fixed role password keeps init-db from writing
    // a generated one beside them (for a server, into the current folder).
    if (qEnvironmentVariableIsEmpty("ERP_ROLE_PASSWORD"))
        qputenv("ERP_ROLE_PASSWORD", "bench-backends");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    Settings settings;
    if (argc > 1)
        settings.scale = std::max(1, QString::fromLocal8Bit(argv[1]).toInt());
    if (argc > 2)
        settings.repetitions = std::max(1, QString::fromLocal8Bit(argv[2]).toInt());

    struct Backend {
        QString name;
        std::function<void()> run;
    };
    const QString server = qEnvironmentVariable("ERP_TEST_PG");
    // Collected first, printed together, so that the creation messages stay above the table.
    QString table;
    QTextStream rows(&table);
    int status = 0;
    const std::vector<Backend> backends = {
        {QStringLiteral("sqlite"), [&] { runSqlite(out, rows, settings); }},
        {QStringLiteral("postgresql"), [&] {
             if (server.isEmpty()) {
                 rows << QStringLiteral("%1 not run: ERP_TEST_PG names no server (run under scripts/pg_cluster.sh run)\n")
                             .arg(QStringLiteral("postgresql"), -10);
                 return;
             }
             runPostgres(out, rows, settings, server);
         }},
    };
    out << "Measured through the data layer and the host against SQL written by hand for each engine;\n"
        << "scale " << settings.scale << ", medians of " << settings.queryPairs() << " (query) and "
        << settings.repetitions << " (bills) alternating pairs, ratio of each pair: median (range)\n"
        << benchsupport::machineLoad() << "\n";
    out.flush();
    for (const Backend& backend : backends) {
        try {
            backend.run();
        } catch (const data::DatabaseError& e) {
            rows << QStringLiteral("%1 failed: %2\n").arg(backend.name, -10).arg(e.message());
            status = 1;
        } catch (const std::exception& e) {
            rows << QStringLiteral("%1 failed: %2\n").arg(backend.name, -10).arg(QString::fromUtf8(e.what()));
            status = 1;
        }
    }
    rows.flush();
    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg(QStringLiteral("backend"), -10)
               .arg(QStringLiteral("what"), -14)
               .arg(QStringLiteral("rows"), 6)
               .arg(QStringLiteral("measured"), 12)
               .arg(QStringLiteral("baseline"), 12)
               .arg(QStringLiteral("ratio (range)"), 7)
        << table << benchsupport::machineLoad() << "\n";
    return status;
}
