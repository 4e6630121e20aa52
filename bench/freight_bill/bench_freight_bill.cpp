// Prints every freight bill of company 1 of the scaled demo database to ESC/P in layout 1, the way
// `erp-host print-ctrc --all` does it: the host's freight bill window lists the bills to be read
// once (counted by a statement, its last rows held), all of them are selected and the library's
// print job runs (its look-ups a stretch of bills at a time, one page per bill, the refresh of the
// list after it). The baseline is the plain engine read of the same list: its statement
// prepared and stepped with sqlite3, every value read as text, as the sqlite3 tool prints them.
// Sizes are scales of `erp-host init-db --scale N` (10, 50, 100: 1,809, 9,809 and 19,809 bills);
// each is measured in alternating pairs, the median ratio given with its range, so that the time
// per bill shows whether the job stays linear. The memory a job adds to the process is measured on
// its first run (the peak over the resident size before it), which must not grow with the list.
// Last, one bill of each list printed as `print-ctrc --bills N` does, which must cost the same
// whatever the length of the list.
//   build/bin/bench_freight_bill [scales, e.g. 10,50,100,200 [pairs]]
// The databases are kept in the temporary folder (erp-bench-freight-scaleN.db) for the next run.
#include "bench/support/paired_runs.h"
#include "bench/support/process_memory.h"
#include "bench/support/scaled_database.h"
#include "host/freight_bill_window.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/drivers/builtin_drivers.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/matrix/page_sink.h"
#include "printing/freight_bill/freight_bill_exports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>

#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace {

using benchsupport::Spread;

class PageCounter : public matrix::PageSink {
public:
    void begin(const matrix::PageSetup&) override { pages = 0; }
    void page(const matrix::Page&) override { ++pages; }
    void end() override {}
    int pages = 0;
};

const QDate kFirstDay(1900, 1, 1);
const QDate kLastDay(2099, 12, 31);

// The window's list of every bill of company 1, in sqlite3's own terms: the same table, filter and
// order (every column of the table, a few more than the window lists).
const char* const kListSql =
    "SELECT CF.* FROM ORVEL_FRO__CONHECIMENTO_FRETE CF WHERE CF.CODIGO_EMPRESA = 1"
    " AND CF.STATUS IN ('P', 'I', 'C') AND CF.DATA_EMISSAO BETWEEN '1900-01-01 00:00:00' AND '2099-12-31 00:00:00'"
    " ORDER BY CF.NUMERO_CTRC";

// The plain engine read: prepare, step every row, every value as text; the rows read.
int engineRead(const QString& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, kListSql, -1, &st, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    int rows = 0;
    qint64 bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            sqlite3_column_text(st, c);
            bytes += sqlite3_column_bytes(st, c);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return bytes > 0 ? rows : 0;
}

// One connection and window over one database, as print-ctrc opens them.
class Printer {
public:
    explicit Printer(const QString& path)
        : connection_(path, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")}),
          library_(QStringLiteral("Data_Base"), connection_.session()),
          window_((library_.attach(&connection_), connection_),
                  {&ex_Impressao_Frete_CTRC_Corvelo, &ex_impressao_frete_ctrc_tamiral}),
          escp_(QDir::temp().filePath(QStringLiteral("erp-bench-freight.escp")))
    {
        window_.RDprint1->addObserver(&counter_);
        // As print-ctrc runs it: the window goes with the job, its selection is not kept.
        window_.setKeepsSelectionAfterPrint(false);
        window_.setCompany(1);
        window_.setStatuses(true, true, true);
    }

    // print-ctrc --all: list, select every bill, print. The pages sent.
    int all()
    {
        window_.setPeriod(kFirstDay, kLastDay);
        window_.setReadsListOnce(true);
        window_.refresh();
        window_.selectAll();
        return print();
    }

    // print-ctrc --bills N: the list of the period, the one bill selected, printed.
    int one(qint64 number)
    {
        window_.setPeriod(kFirstDay, kLastDay);
        window_.narrowPeriodTo({number});
        window_.setReadsListOnce(false);
        window_.refresh();
        if (window_.selectBills({number}))
            throw std::runtime_error("the bill is not listed");
        return print();
    }

    // The number of the bill in the middle of the whole list.
    qint64 middleBill()
    {
        window_.setPeriod(kFirstDay, kLastDay);
        window_.setReadsListOnce(false);
        window_.refresh();
        const int rows = window_.Q_Fretes->recordCount();
        return window_.Q_Fretes->valueAt(rows / 2, window_.Q_Fretes->fieldByName(QStringLiteral("NUMERO_CTRC")).index())
            .toLongLong();
    }

private:
    int print()
    {
        if (!escp_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw std::runtime_error("cannot write " + escp_.fileName().toStdString());
        window_.RDprint1->setOutputDevice(&escp_);
        window_.print(host::FreightBillWindow::Layout::Corvelo);
        window_.RDprint1->setOutputDevice(nullptr);
        escp_.close();
        return counter_.pages;
    }

    data::Connection connection_;
    data::Database library_;
    host::FreightBillWindow window_;
    QFile escp_;
    PageCounter counter_;
};

// What running `job` adds to the process at its peak, in kB: the resident size before it (freed
// memory handed back first) against the high-water mark after it.
template <typename Job>
long addedKilobytes(Job job)
{
    malloc_trim(0);
    benchsupport::resetPeak();
    const long before = benchsupport::statusKilobytes("VmRSS:");
    job();
    return benchsupport::peakKilobytes() - before;
}

void check(int pages, int expected, const char* what)
{
    if (pages != expected || pages == 0)
        throw std::runtime_error(QStringLiteral("%1: %2 pages, %3 expected").arg(QLatin1String(what)).arg(pages).arg(expected)
                                     .toStdString());
}

struct Size {
    int scale;
    QString path;
};

void allBills(QTextStream& out, const Size& size, int pairs)
{
    Printer printer(size.path);
    const int rows = engineRead(size.path);
    int pages = 0;
    const long added = addedKilobytes([&] { pages = printer.all(); });
    check(pages, rows, "print-ctrc --all");
    const benchsupport::PairedRuns runs =
        benchsupport::runPairs(pairs, [&] { check(printer.all(), rows, "print-ctrc --all"); },
                               [&] { check(engineRead(size.path), rows, "engine read"); });
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
               .arg(rows, 6)
               .arg(runs.baseline().median, 9, 'f', 1)
               .arg(runs.measured().median, 9, 'f', 1)
               .arg(runs.ratio().text(), 20)
               .arg(runs.measured().median * 1000 / rows, 8, 'f', 1)
               .arg(added / 1024.0, 9, 'f', 1)
               .arg(double(added) / rows * 1024, 9, 'f', 0);
    out.flush();
}

void oneBill(QTextStream& out, const Size& size, int repetitions)
{
    Printer printer(size.path);
    const qint64 bill = printer.middleBill();
    int pages = 0;
    const long added = addedKilobytes([&] { pages = printer.one(bill); });
    check(pages, 1, "print-ctrc --bills");
    std::vector<double> ms;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer timer;
        timer.start();
        check(printer.one(bill), 1, "print-ctrc --bills");
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    out << QStringLiteral("%1 %2 %3 %4\n")
               .arg(engineRead(size.path), 6)
               .arg(bill, 8)
               .arg(benchsupport::spreadOf(ms).text(1), 22)
               .arg(added / 1024.0, 9, 'f', 1);
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    data::BuiltinDrivers::install();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("ERP_ROLE_PASSWORD"))
        qputenv("ERP_ROLE_PASSWORD", "bench-freight");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList scales = QString::fromLocal8Bit(argc > 1 ? argv[1] : "10,50,100").split(u',', Qt::SkipEmptyParts);
    const int pairs = argc > 2 ? std::max(3, QString::fromLocal8Bit(argv[2]).toInt()) : 3;

    std::vector<Size> sizes;
    for (const QString& scale : scales) {
        const int n = std::max(1, scale.toInt());
        sizes.push_back({n, benchsupport::ensureScaledDatabase(
                                QDir::temp().filePath(QStringLiteral("erp-bench-freight-scale%1.db").arg(n)), out, n)});
    }
    try {
        out << "Every bill of company 1 to ESC/P in layout 1 (print-ctrc --all) against the plain engine read of\n"
            << "the same list (sqlite3, every value as text); medians of " << pairs << " alternating pairs, the ratio\n"
            << "with its range; memory: what the first job adds at its peak. " << benchsupport::machineLoad() << "\n";
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(QStringLiteral("bills"), 6).arg(QStringLiteral("read ms"), 9).arg(QStringLiteral("print ms"), 9)
                   .arg(QStringLiteral("ratio (range)"), 20).arg(QStringLiteral("us/bill"), 8)
                   .arg(QStringLiteral("added MiB"), 9).arg(QStringLiteral("B/bill"), 9);
        out.flush();
        for (const Size& size : sizes)
            allBills(out, size, pairs);
        out << "\nOne bill, the middle one of the list (print-ctrc --bills N): median of 5 with its range\n";
        out << QStringLiteral("%1 %2 %3 %4\n")
                   .arg(QStringLiteral("listed"), 6).arg(QStringLiteral("bill"), 8).arg(QStringLiteral("ms"), 22)
                   .arg(QStringLiteral("added MiB"), 9);
        for (const Size& size : sizes)
            oneBill(out, size, 5);
        out << "(" << benchsupport::machineLoad() << " at the end)\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_freight_bill: %s\n", e.what());
        return 1;
    }
    return 0;
}
