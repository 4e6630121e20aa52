// Prints the generated freight bills of the scaled demo database (scale 100, about 20,000 bills of
// company 1) to ESC/P in layout 1, through the host's freight bill window and the library's print
// job, the way `erp-host print-ctrc --bills-file` does: the list is opened, the bills are selected
// by number and the export runs. The baseline reads the same rows of the same list through the
// same connection, as `erp-host sql` would. Each size is printed as its first 2,000 bills and as
// all of them, so that the time per bill shows whether the job stays linear. Also reports the
// resident memory after 1,000 pages and at the end, which must not differ by more than noise.
#include "bench/support/process_memory.h"
#include "bench/support/scaled_database.h"
#include "host/freight_bill_window.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/matrix/page_sink.h"
#include "printing/freight_bill/freight_bill_exports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <map>

namespace {

constexpr int kSmallBatch = 2000;

// Notes the resident memory after given numbers of pages sent.
class MemoryProbe : public matrix::PageSink {
public:
    void begin(const matrix::PageSetup&) override { pages_ = 0; }
    void page(const matrix::Page&) override
    {
        ++pages_;
        if (pages_ == 1000)
            rssAt[pages_] = benchsupport::statusKilobytes("VmRSS:");
    }
    void end() override { rssAt[pages_] = benchsupport::statusKilobytes("VmRSS:"); }
    int pages() const { return pages_; }
    std::map<int, long> rssAt;

private:
    int pages_ = 0;
};

void openList(host::FreightBillWindow& window, const QDate& to)
{
    window.setCompany(1);
    window.setPeriod(QDate(1900, 1, 1), to);
    window.setStatuses(true, true, true);
    window.refresh();
}

// The first issue date by which the list holds at least `count` bills (every date when count is 0).
QDate periodEndFor(host::FreightBillWindow& window, int count)
{
    const int column = window.Q_Fretes->fieldByName(QStringLiteral("DATA_EMISSAO")).index();
    std::vector<QDate> dates;
    for (int row = 0; row < window.Q_Fretes->recordCount(); ++row)
        dates.push_back(window.Q_Fretes->valueAt(row, column).toDateTime().date());
    std::sort(dates.begin(), dates.end());
    return count > 0 && count <= int(dates.size()) ? dates[count - 1] : dates.back();
}

// The bill numbers of the list, in its order.
QList<qint64> listedBills(host::FreightBillWindow& window, const QDate& to)
{
    openList(window, to);
    QList<qint64> bills;
    const int column = window.Q_Fretes->fieldByName(QStringLiteral("NUMERO_CTRC")).index();
    for (int row = 0; row < window.Q_Fretes->recordCount(); ++row)
        bills << window.Q_Fretes->valueAt(row, column).toLongLong();
    return bills;
}

// What `erp-host sql` does with the list's rows: open the statement and turn every value into text.
double readRows(const QList<qint64>& bills, const QDate& to)
{
    QElapsedTimer timer;
    timer.start();
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT * FROM ORVEL_FRO.CONHECIMENTO_FRETE WHERE CODIGO_EMPRESA = 1"
                                 " AND DATA_EMISSAO <= :ATE ORDER BY NUMERO_CTRC")});
    query.paramByName(QStringLiteral("ATE")).setAsDateTime(to.startOfDay());
    query.open();
    qint64 characters = 0;
    int rows = 0;
    for (query.first(); !query.eof(); query.next(), ++rows)
        for (int f = 0; f < query.fieldCount(); ++f)
            characters += query.field(f).displayText().size();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (rows != bills.size() || characters == 0)
        std::fprintf(stderr, "baseline read %d rows, not %lld\n", rows, qlonglong(bills.size()));
    return ms;
}

struct Run {
    double ms = 0;
    int pages = 0;
    long rss1000 = 0;
    long rssEnd = 0;
};

// The whole job as print-ctrc runs it: list, select by number, print.
Run print(host::FreightBillWindow& window, const QList<qint64>& bills, const QDate& to)
{
    QFile escp(QDir::temp().filePath(QStringLiteral("erp-bench-freight.escp")));
    escp.open(QIODevice::WriteOnly | QIODevice::Truncate);
    window.RDprint1->setOutputDevice(&escp);
    MemoryProbe probe;
    window.RDprint1->addObserver(&probe);
    QElapsedTimer timer;
    timer.start();
    openList(window, to);
    if (window.selectBills(bills))
        std::fputs("a bill is not listed\n", stderr);
    window.print(host::FreightBillWindow::Layout::Corvelo);
    Run run{timer.nsecsElapsed() / 1e6, probe.pages(), probe.rssAt[1000], probe.rssAt[probe.pages()]};
    window.RDprint1->removeObserver(&probe);
    return run;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString path = benchsupport::ensureScaledDatabase(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                 : QDir::temp().filePath(QStringLiteral("erp-bench-freight-scale100.db")),
                                        out);
    const int repetitions = argc > 2 ? std::max(1, QString::fromLocal8Bit(argv[2]).toInt()) : 3;

    data::Connection connection(path, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")});
    data::Database libraryDatabase(QStringLiteral("Data_Base"), connection.session());
    libraryDatabase.attach(&connection);
    host::FreightBillWindow window(connection, {&ex_Impressao_Frete_CTRC_Corvelo, &ex_impressao_frete_ctrc_tamiral});
    openList(window, QDate(2099, 12, 31));
    const QDate ends[] = {periodEndFor(window, kSmallBatch), periodEndFor(window, 0)};

    out << "Freight bills of company 1 to ESC/P in layout 1, each list whole, medians of " << repetitions << "\n";
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n").arg("bills", 6).arg("read ms", 10).arg("print ms", 10)
               .arg("ratio", 7).arg("us/bill", 9).arg("RSS@1000", 9).arg("RSS@end", 9);
    for (const QDate& to : ends) {
        const QList<qint64> bills = listedBills(window, to);
        std::vector<double> reads;
        std::vector<double> prints;
        Run last;
        for (int r = 0; r < repetitions; ++r) {
            reads.push_back(readRows(bills, to));
            last = print(window, bills, to);
            prints.push_back(last.ms);
            if (last.pages != bills.size())
                std::fprintf(stderr, "%d pages for %lld bills\n", last.pages, qlonglong(bills.size()));
        }
        const double read = median(reads);
        const double printed = median(prints);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7\n")
                   .arg(bills.size(), 6)
                   .arg(read, 10, 'f', 1)
                   .arg(printed, 10, 'f', 1)
                   .arg(printed / read, 6, 'f', 2)
                   .arg(printed * 1000 / bills.size(), 9, 'f', 1)
                   .arg(last.rss1000 / 1024.0, 9, 'f', 1)
                   .arg(last.rssEnd / 1024.0, 9, 'f', 1);
        out.flush();
    }
    return 0;
}
