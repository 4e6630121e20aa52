// Prints the 10,000 generated freight bills of the scaled demo database (scale 51) to ESC/P in
// each layout, through the host's freight bill window and the library's print job, and compares
// with a baseline that only moves to the same selected rows and reads their fields. Reports time
// per bill, the peak resident memory of each phase, and the resident memory after 1,000 and after
// 10,000 pages sent, which must not differ by more than noise: the job keeps one page at a time.
#include "host/database/database_creator.h"
#include "host/freight_bill_window.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/field.h"
#include "platform/matrix/page_sink.h"
#include "printing/freight_bill/freight_bill_exports.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <map>

namespace {

constexpr int billCount = 10000;

long statusKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Starts a new peak: writing 5 to clear_refs resets the high-water mark.
void resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

// Notes the resident memory after given numbers of pages sent.
class MemoryProbe : public matrix::PageSink {
public:
    void begin(const matrix::PageSetup&) override { pages_ = 0; }
    void page(const matrix::Page&) override
    {
        ++pages_;
        if (pages_ == 1000 || pages_ == billCount)
            rssAt[pages_] = statusKb("VmRSS:");
    }
    void end() override {}
    std::map<int, long> rssAt;

private:
    int pages_ = 0;
};

QString ensureDatabase(const QString& path, QTextStream& out)
{
    if (QFileInfo::exists(path))
        return path;
    out << "Creating the scaled demo database (scale 51) at " << path << " ...\n";
    out.flush();
    QElapsedTimer timer;
    timer.start();
    hostdb::CreateOptions options;
    options.path = path;
    options.demo = true;
    options.scale = 51;
    hostdb::DatabaseCreator::create(options);
    out << "  created in " << timer.elapsed() / 1000.0 << " s\n";
    return path;
}

void openList(host::FreightBillWindow& window)
{
    window.setCompany(1);
    window.setPeriod(QDate(2024, 4, 1), QDate(2099, 12, 31));  // the generated bills only
    window.setStatuses(true, true, true);
    window.refresh();
    window.selectAll();
}

double readSelectedRows(host::FreightBillWindow& window)
{
    QElapsedTimer timer;
    timer.start();
    qint64 characters = 0;
    for (int i = 0; i < window.DBGrid1->SelectedRowsCount(); ++i) {
        window.Q_Fretes->gotoBookmark(window.DBGrid1->SelectedRowsItem(i));
        for (int f = 0; f < window.Q_Fretes->fieldCount(); ++f)
            characters += window.Q_Fretes->field(f).displayText().size();
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    if (characters == 0)
        std::fputs("no data read\n", stderr);
    return ms;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const QString path = ensureDatabase(argc > 1 ? QString::fromLocal8Bit(argv[1])
                                                 : QDir::temp().filePath(QStringLiteral("erp-bench-freight-scale51.db")),
                                        out);

    data::Connection connection(path, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")});
    data::Database libraryDatabase(QStringLiteral("Data_Base"), connection.session());
    libraryDatabase.attach(&connection);
    host::FreightBillWindow window(connection, {&ex_Impressao_Frete_CTRC_Corvelo, &ex_impressao_frete_ctrc_tamiral});

    resetPeak();
    QElapsedTimer timer;
    timer.start();
    openList(window);
    const int bills = window.DBGrid1->SelectedRowsCount();
    const double listMs = timer.nsecsElapsed() / 1e6;
    const double readMs = readSelectedRows(window);
    const long baselinePeak = statusKb("VmHWM:");
    out << "Bills selected: " << bills << " (listing and selecting them: " << listMs << " ms)\n";
    out << QStringLiteral("%1 %2 %3 %4 %5\n").arg("phase", -22).arg("us/bill", 10).arg("peak MB", 9)
               .arg("RSS@1000", 10).arg("RSS@10000", 10);
    out << QStringLiteral("%1 %2 %3\n").arg("baseline: read rows", -22).arg(readMs * 1000 / bills, 10, 'f', 1)
               .arg(baselinePeak / 1024.0, 9, 'f', 1);

    for (const auto layout : {host::FreightBillWindow::Layout::Corvelo, host::FreightBillWindow::Layout::Tamiral}) {
        openList(window);
        QFile escp(QDir::temp().filePath(QStringLiteral("erp-bench-freight-layout%1.escp").arg(int(layout))));
        escp.open(QIODevice::WriteOnly | QIODevice::Truncate);
        window.RDprint1->setOutputDevice(&escp);
        MemoryProbe probe;
        window.RDprint1->addObserver(&probe);
        resetPeak();
        timer.restart();
        window.print(layout);
        const double ms = timer.nsecsElapsed() / 1e6;
        window.RDprint1->removeObserver(&probe);
        escp.close();
        out << QStringLiteral("%1 %2 %3 %4 %5\n")
                   .arg(QStringLiteral("print layout %1 ESC/P").arg(int(layout)), -22)
                   .arg(ms * 1000 / bills, 10, 'f', 1)
                   .arg(statusKb("VmHWM:") / 1024.0, 9, 'f', 1)
                   .arg(probe.rssAt[1000] / 1024.0, 10, 'f', 1)
                   .arg(probe.rssAt[billCount] / 1024.0, 10, 'f', 1);
        out << "  " << escp.fileName() << ": " << QFileInfo(escp.fileName()).size() / 1024 << " KiB\n";
    }
    return 0;
}
