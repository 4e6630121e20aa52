// Writes a 100,000-row, 10-column query to a workbook the way the export window does
// (TF_Print_Form5::exportar_excel2) and compares it with reading the same rows alone: time
// and peak resident memory, each run in a fresh process. The workbook streams its rows, so
// the memory it adds over the read must stay the same at half the rows and at all of them. The
// time ratio is the median of alternating pairs (the order swaps from one pair to the next), with
// its range and the machine's load.
//
// A third column is the floor the file format itself sets: the worksheet's XML, as the export
// wrote it, deflated the way the library's zip writer does it (zlib's default level, raw
// deflate, a CRC-32), timed alone in its own process. Read + that deflate over read is the best
// ratio any export through this library could reach; the export's ratio is read against it.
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

#include <zlib.h>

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

const QString kSheetPart = QStringLiteral("xl/worksheets/sheet1.xml");

// The bytes of one part of a zip file, through `unzip -p`.
QByteArray unzipPart(const QString& zip, const QString& part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, part});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0) {
        std::fprintf(stderr, "unzip -p %s %s failed\n", qPrintable(zip), qPrintable(part));
        std::exit(1);
    }
    return unzip.readAllStandardOutput();
}

// The size a zip file stores one part in (the third column of `unzip -v`), -1 if not found.
long storedSize(const QString& zip, const QString& part)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-v"), zip});
    unzip.waitForFinished(60000);
    for (const QByteArray& line : unzip.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> columns = line.simplified().split(' ');
        if (columns.size() == 8 && columns[7] == part.toUtf8())
            return columns[2].toLong();
    }
    return -1;
}

// The sheet's XML deflated as the library's zip writer deflates a part: raw deflate at zlib's
// default level with memory level 8, fed in 16 kB pieces, each also added to the CRC-32 the zip
// entry keeps (an outside call, so it is not optimised away); the output goes to a 64 kB buffer
// that is thrown away. The compressed size.
long deflateLikeTheZipWriter(const QByteArray& xml)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        std::exit(1);
    std::vector<unsigned char> out(64 * 1024);
    uLong crc = crc32(0L, Z_NULL, 0);
    long compressed = 0;
    constexpr qsizetype kPiece = 16 * 1024;
    for (qsizetype at = 0; at <= xml.size(); at += kPiece) {
        const qsizetype length = std::min(kPiece, xml.size() - at);
        const auto* piece = reinterpret_cast<const Bytef*>(xml.constData() + at);
        crc = crc32(crc, piece, uInt(length));
        stream.next_in = const_cast<Bytef*>(piece);
        stream.avail_in = uInt(length);
        const int flush = at + kPiece > xml.size() ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = out.data();
            stream.avail_out = uInt(out.size());
            deflate(&stream, flush);
            compressed += long(out.size() - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return compressed;
}

// The floor: the export's sheet XML (read untimed) deflated alone. Prints the XML's size in
// place of the row count and the compressed size in place of the file's.
int runDeflate(const QString& output)
{
    const QByteArray xml = unzipPart(output, kSheetPart);
    const long before = benchsupport::peakKilobytes();
    QElapsedTimer timer;
    timer.start();
    const long compressed = deflateLikeTheZipWriter(xml);
    const double seconds = timer.nsecsElapsed() / 1e9;
    std::printf("%lld %.3f %ld %ld %ld\n", qlonglong(xml.size()), seconds, before, benchsupport::peakKilobytes(),
                compressed);
    return 0;
}

int run(const QString& mode, const QString& databasePath, const QString& output)
{
    if (mode == QLatin1String("deflate"))
        return runDeflate(output);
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
    long rows = 0; // the XML's size for the deflate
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
    return {out[0].toLong(), out[1].toDouble(), out[2].toLong(), out[3].toLong(), out[4].trimmed().toLong()};
}

// Export, read and the deflate floor, `pairs` times, the order swapped from one pair to the
// next; times from the children's own clocks, so the process start is the same on every side.
void measure(int rows, int pairs, const QTemporaryDir& folder)
{
    const QString databasePath = folder.filePath(QStringLiteral("bench_%1.db").arg(rows));
    createDatabase(databasePath, rows);
    const QString output = folder.filePath(QStringLiteral("bench_%1.xlsx").arg(rows));
    std::vector<double> reads, writes, deflates, ratios, floors, overFloor;
    Result read, write, zip;
    for (int p = 0; p < pairs; ++p) {
        if (p % 2 == 0) {
            write = child(QStringLiteral("export"), databasePath, output);
            read = child(QStringLiteral("read"), databasePath, output);
            zip = child(QStringLiteral("deflate"), databasePath, output);
        } else {
            zip = child(QStringLiteral("deflate"), databasePath, output);
            read = child(QStringLiteral("read"), databasePath, output);
            write = child(QStringLiteral("export"), databasePath, output);
        }
        reads.push_back(read.seconds);
        writes.push_back(write.seconds);
        deflates.push_back(zip.seconds);
        ratios.push_back(write.seconds / read.seconds);
        floors.push_back((read.seconds + zip.seconds) / read.seconds);
        overFloor.push_back(write.seconds / (read.seconds + zip.seconds));
    }
    const long stored = storedSize(output, kSheetPart);
    std::printf("\n%d rows\n", rows);
    std::printf("  read alone:          %7.3f s   peak %7ld kB\n", benchsupport::spreadOf(reads).median, read.peak);
    std::printf("  read+export:         %7.3f s   peak %7ld kB   (%ld kB .xlsx)\n",
                benchsupport::spreadOf(writes).median, write.peak, write.bytes / 1024);
    // The same compressed size as the file's entry shows the floor deflates as the library does.
    std::printf("  deflate of its XML:  %7.3f s   (%ld kB of sheet XML to %ld bytes; the file holds it in %ld)\n",
                benchsupport::spreadOf(deflates).median, zip.rows / 1024, zip.bytes, stored);
    std::printf("  time ratio export/read: %s (goal <= 1.3)\n", qPrintable(benchsupport::spreadOf(ratios).text()));
    std::printf("  floor (read + deflate)/read: %s; the export over its floor: %s\n",
                qPrintable(benchsupport::spreadOf(floors).text()), qPrintable(benchsupport::spreadOf(overFloor).text()));
    std::printf("  memory the export adds over the read: %ld kB\n", write.peak - read.peak);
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
    for (int n : {rows / 2, rows})
        measure(n, pairs, folder);
    std::printf("(%s at the end)\n", qPrintable(benchsupport::machineLoad()));
    return 0;
}
