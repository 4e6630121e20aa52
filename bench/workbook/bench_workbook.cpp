// Writes a 100,000-row, 10-column query to a workbook the way the export window does
// (TF_Print_Form5::exportar_excel2) and compares it with reading the same rows alone: time
// and peak resident memory, each run in a fresh process. The workbook streams its rows, so
// the memory it adds over the read must stay the same at half the rows and at all of them. The
// time ratio is the median of alternating pairs (the order swaps from one pair to the next), with
// its range and the machine's load.
//   build/bin/bench_workbook [rows [pairs]]
#include "bench/support/paired_runs.h"
#include "bench/support/process_memory.h"
#include "forms/c_print_form5.h"

#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/drivers/builtin_drivers.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/launcher.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A database file with `rows` rows of three integer, three decimal, two text and two date
// columns.
void createDatabase(const QString& path, int rows)
{
    data::Connection connection(path, QStringLiteral("BENCH"), data::Connection::OpenMode::Create);
    connection.execute(QStringLiteral("CREATE TABLE BENCH_LINHAS (ROMANEIO INTEGER, NOTA INTEGER, VOLUMES INTEGER, "
                                      "PESO REAL, VALOR REAL, FRETE REAL, CLIENTE TEXT, CIDADE TEXT, "
                                      "EMISSAO DATE, ENTREGA DATE)"),
                       {});
    connection.execute(QStringLiteral(
                           "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?1) "
                           "INSERT INTO BENCH_LINHAS SELECT I / 50, I, I % 17, I * 0.731, I * 12.25, I % 97 * 3.5, "
                           "'CLIENTE ' || I, 'CIDADE ' || (I % 400), "
                           "strftime('%Y-%m-%d %H:%M:%S', '2024-01-01', '+' || (I % 365) || ' days'), "
                           "strftime('%Y-%m-%d %H:%M:%S', '2024-01-02', '+' || (I % 365) || ' days', '+' || (I % 24) || ' hours') "
                           "FROM N"),
                       {rows});
}

int run(const QString& mode, const QString& databasePath, const QString& output)
{
    data::Connection connection(databasePath, QStringLiteral("BENCH"));
    data::Database database(QStringLiteral("Data_Base"));
    database.attach(&connection);
    ui::Application application;
    ui::DialogScript script;
    script.setMessageHandler([](const ui::DialogRecord&) { return ui::Result::No; });
    ui::LaunchScript launch;

    const long before = benchsupport::peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    data::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT * FROM BENCH_LINHAS")});
    query.open();
    long cells = 0;
    if (mode == QLatin1String("read")) {
        // What the export reads, without writing it anywhere.
        for (query.first(); !query.eof(); query.next())
            for (int c = 0; c < query.fieldCount(); ++c) {
                const data::Field& field = query.field(c);
                switch (field.type()) {
                case data::Field::Type::Float: cells += field.asFloat() != 0; break;
                case data::Field::Type::Integer: cells += field.asInteger() != 0; break;
                case data::Field::Type::DateTime: cells += field.asDateTime().isValid(); break;
                default: cells += field.displayText().size(); break;
                }
            }
    } else {
        auto* form = application.create<TF_Print_Form5>();
        form->exportar_excel2(&query, output);
        if (script.messages().size() != 1 || !script.messages()[0].text.startsWith(QStringLiteral("Exporta"))) {
            std::fprintf(stderr, "export failed: %s\n", qPrintable(script.messageTexts().join(u'|')));
            return 1;
        }
        cells = QFileInfo(output).size();
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%d %.3f %ld %ld %ld\n", query.recordCount(), seconds, before, benchsupport::peakKilobytes(), cells);
    return 0;
}

struct Result {
    int rows = 0;
    double seconds = 0;
    long peakBefore = 0;
    long peak = 0;
    long bytes = 0;
};

Result child(const QString& mode, const QString& databasePath, const QString& output)
{
    QProcess process;
    process.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--run"), mode, databasePath, output});
    process.waitForFinished(-1);
    const QStringList out = QString::fromUtf8(process.readAllStandardOutput()).split(u' ');
    if (process.exitCode() != 0 || out.size() != 5) {
        std::fprintf(stderr, "%s run failed: %s\n", qPrintable(mode), process.readAllStandardError().constData());
        std::exit(1);
    }
    return {out[0].toInt(), out[1].toDouble(), out[2].toLong(), out[3].toLong(), out[4].trimmed().toLong()};
}

} // namespace

int main(int argc, char** argv)
{
    data::BuiltinDrivers::install();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--run"))
        return run(args[2], args[3], args[4]);

    const int rows = args.size() > 1 ? args[1].toInt() : 100000;
    const int pairs = args.size() > 2 ? std::max(3, args[2].toInt()) : 3;
    QTemporaryDir folder;
    std::printf("workbook export of a %d-row, 10-column query (exportar_excel2) against reading it alone;\n"
                "medians of %d alternating pairs, each run in a fresh process; %s\n",
                rows, pairs, qPrintable(benchsupport::machineLoad()));
    for (int n : {rows / 2, rows}) {
        const QString databasePath = folder.filePath(QStringLiteral("bench_%1.db").arg(n));
        createDatabase(databasePath, n);
        const QString output = folder.filePath(QStringLiteral("bench_%1.xlsx").arg(n));
        // Times from the children's own clocks: the process start is the same on both sides.
        std::vector<double> reads, writes, ratios;
        Result read, write;
        for (int p = 0; p < pairs; ++p) {
            if (p % 2 == 0) {
                write = child(QStringLiteral("export"), databasePath, output);
                read = child(QStringLiteral("read"), databasePath, output);
            } else {
                read = child(QStringLiteral("read"), databasePath, output);
                write = child(QStringLiteral("export"), databasePath, output);
            }
            reads.push_back(read.seconds);
            writes.push_back(write.seconds);
            ratios.push_back(write.seconds / read.seconds);
        }
        std::printf("\n%d rows\n", n);
        std::printf("  read alone:  %7.3f s   peak %7ld kB\n", benchsupport::spreadOf(reads).median, read.peak);
        std::printf("  read+export: %7.3f s   peak %7ld kB   (%ld kB .xlsx)\n", benchsupport::spreadOf(writes).median,
                    write.peak, write.bytes / 1024);
        std::printf("  time ratio export/read: %s (goal <= 1.3)\n", qPrintable(benchsupport::spreadOf(ratios).text()));
        std::printf("  memory the export adds over the read: %ld kB\n", write.peak - read.peak);
    }
    std::printf("(%s at the end)\n", qPrintable(benchsupport::machineLoad()));
    return 0;
}
