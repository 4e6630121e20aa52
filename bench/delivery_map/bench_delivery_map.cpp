// Prints every manifest of the scaled demo database (scale 100: 2,000 generated manifests with
// 10,000 invoices) through the delivery map's queries and report to PDF, and compares with the
// report engine drawing the same layout from the same rows read into memory beforehand (the
// per-invoice and per-manifest rows swapped in by the same band events, without queries).
// Reports time per page, the share of the run spent in the per-invoice and per-manifest
// queries, and the peak resident memory at a tenth of the pages and at the end, which must not
// differ by more than noise: pages are written as they are finished. Memory is taken on the
// process's first run, before anything has warmed up (so that nothing a warm-up allocated hides
// growth); the times are medians of alternating pairs of the two sides, with the ratio's range
// and the machine's load.
//   build/bin/bench_delivery_map [database file [pairs]]
#include "bench/delivery_map/map_bench_database.h"
#include "bench/support/paired_runs.h"
#include "bench/support/process_memory.h"
#include "reports/delivery_map/trelatoriomapaentregas.h"

#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/drivers/builtin_drivers.h"
#include "platform/data/field.h"
#include "platform/report/memory_pipeline.h"
#include "platform/report/pdf_device.h"
#include "platform/report/sub_report.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A PDF file that notes the peak memory every kProbeEvery pages.
class ProbedPdf : public report::PdfDevice {
public:
    static constexpr int kProbeEvery = 50;
    explicit ProbedPdf(const QString& file) : PdfDevice(file) {}
    void addPage(report::Page&& page) override
    {
        PdfDevice::addPage(std::move(page));
        if (++pages % kProbeEvery == 0)
            peaks.push_back(benchsupport::peakKilobytes());
    }
    // The peak noted at about this page.
    long peakAt(int page) const
    {
        const int index = page / kProbeEvery - 1;
        return peaks.empty() ? -1 : peaks[std::clamp(index, 0, int(peaks.size()) - 1)];
    }
    int pages = 0;
    std::vector<long> peaks;
};

QStringList fieldsOf(data::Query& q) { return q.fieldNames(); }

QList<QVariantList> rowsOf(data::Query& q)
{
    QList<QVariantList> rows;
    for (q.first(); !q.eof(); q.next()) {
        QVariantList row;
        for (int f = 0; f < q.fieldCount(); ++f)
            row << q.field(f).value();
        rows << row;
    }
    return rows;
}

// Runs the real path once, timing the band events that re-open the queries.
struct Run {
    double ms = 0;
    double queryMs = 0;
    int pages = 0;
    long peakAtTenth = -1;
    long peakAtLastPage = -1; // before the file is finished
    long peakAtEnd = -1;
};

Run printWithQueries(TRelatorioMapaEntregas& rel, const QString& file)
{
    Run run;
    QElapsedTimer events;
    rel.ppRelatorio.groups()[1]->header().setBeforePrint([&](report::Band&) {
        events.start();
        rel.ppGroupHeaderBand1BeforePrint();
        run.queryMs += events.nsecsElapsed() / 1e6;
    });
    rel.ppRelatorio.groups()[0]->footer().setBeforePrint([&](report::Band&) {
        events.start();
        rel.ppGroupFooterBand2BeforePrint();
        run.queryMs += events.nsecsElapsed() / 1e6;
    });
    benchsupport::resetPeak();
    QElapsedTimer timer;
    timer.start();
    mapbench::openWholePeriod(rel);
    ProbedPdf pdf(file);
    rel.ppRelatorio.printTo(pdf);
    run.ms = timer.nsecsElapsed() / 1e6;
    run.pages = pdf.pages;
    run.peakAtTenth = pdf.peakAt(pdf.pages / 10);
    run.peakAtLastPage = pdf.peakAt(pdf.pages);
    run.peakAtEnd = benchsupport::peakKilobytes();
    return run;
}

} // namespace

int main(int argc, char** argv)
{
    data::BuiltinDrivers::install();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const mapbench::MapBenchDatabase database(argc, argv, out);
    const QString pdfFile = QDir::temp().filePath(QStringLiteral("erp-bench-delivery-map.pdf"));
    const int pairs = argc > 2 ? std::max(3, QString::fromLocal8Bit(argv[2]).toInt()) : 3;
    out << benchsupport::machineLoad() << "\n";

    // The first run of the process gives the memory: nothing before it has warmed up.
    TRelatorioMapaEntregas rel;
    const Run first = printWithQueries(rel, pdfFile);

    // Baseline: the same rows read beforehand, swapped in by the same events.
    TRelatorioMapaEntregas memory;
    mapbench::openWholePeriod(memory);
    report::MemoryPipeline main(fieldsOf(memory.Q_Relatorio), rowsOf(memory.Q_Relatorio));
    QHash<qint64, QList<QVariantList>> items, lines, billing;
    QStringList itemFields, lineFields, billingFields;
    for (memory.Q_Relatorio.first(); !memory.Q_Relatorio.eof(); memory.Q_Relatorio.next()) {
        const qint64 invoice = memory.Q_Relatorio.fieldByName(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).asInteger();
        const qint64 manifest = memory.Q_Relatorio.fieldByName(QStringLiteral("SEQUENCIAL_ROMANEIO")).asInteger();
        memory.ppGroupHeaderBand1BeforePrint();
        items.insert(invoice, rowsOf(memory.Q_Itens));
        itemFields = fieldsOf(memory.Q_Itens);
        if (!lines.contains(manifest)) {
            memory.ppGroupFooterBand2BeforePrint();
            lines.insert(manifest, rowsOf(memory.Q_ResumoLinha));
            billing.insert(manifest, rowsOf(memory.Q_ResumoCobranca));
            lineFields = fieldsOf(memory.Q_ResumoLinha);
            billingFields = fieldsOf(memory.Q_ResumoCobranca);
        }
    }
    report::MemoryPipeline itemRows, lineRows, billingRows;
    memory.ppSubReport1->report().setPipeline(&itemRows);
    memory.ppSubReport2->report().setPipeline(&lineRows);
    memory.ppSubReport3->report().setPipeline(&billingRows);
    memory.ppRelatorio.setPipeline(&main);
    memory.ppRelatorio.groups()[1]->header().setBeforePrint([&](report::Band&) {
        itemRows.setData(itemFields, items.value(main.value(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).toLongLong()));
    });
    memory.ppRelatorio.groups()[0]->footer().setBeforePrint([&](report::Band&) {
        const qint64 manifest = main.value(QStringLiteral("SEQUENCIAL_ROMANEIO")).toLongLong();
        lineRows.setData(lineFields, lines.value(manifest));
        billingRows.setData(billingFields, billing.value(manifest));
    });
    const QString baselineFile = QDir::temp().filePath(QStringLiteral("erp-bench-delivery-map-memory.pdf"));
    int baselinePages = 0;
    Run measured;
    double queryMs = 0;
    double measuredMs = 0;
    const benchsupport::PairedRuns runs = benchsupport::runPairs(
        pairs,
        [&] {
            measured = printWithQueries(rel, pdfFile);
            queryMs += measured.queryMs;
            measuredMs += measured.ms;
        },
        [&] {
            report::PdfDevice baselinePdf(baselineFile);
            memory.ppRelatorio.printTo(baselinePdf);
            baselinePages = memory.ppRelatorio.pageCount();
        });

    out << "Manifests' invoices: " << main.rowCount() << ", pages: " << measured.pages
        << " (from memory: " << baselinePages << ")\n";
    if (measured.pages != baselinePages || measured.pages != first.pages || measured.pages < 1000)
        out << "WARNING: the runs differ or printed fewer than 1,000 pages\n";
    out << "medians of " << pairs << " alternating pairs\n";
    out << QStringLiteral("%1 %2\n").arg("phase", -34).arg("ms/page", 9);
    out << QStringLiteral("%1 %2\n").arg("delivery map to PDF (queries)", -34).arg(runs.measured().median / measured.pages, 9, 'f', 3);
    out << QStringLiteral("%1 %2\n").arg("same pages from rows in memory", -34).arg(runs.baseline().median / baselinePages, 9, 'f', 3);
    out << QStringLiteral("ratio: %1 (goal: at most 1.3)\n").arg(runs.ratio().text());
    out << QStringLiteral("share in the per-invoice and per-manifest queries: %1 %\n")
               .arg(100.0 * queryMs / measuredMs, 0, 'f', 1);
    out << QStringLiteral("peak memory, first run: %1 MB after %2 pages, %3 MB after %4 pages, %5 MB once the file "
                          "was finished\n")
               .arg(first.peakAtTenth / 1024.0, 0, 'f', 1).arg(first.pages / 10)
               .arg(first.peakAtLastPage / 1024.0, 0, 'f', 1).arg(first.pages / ProbedPdf::kProbeEvery * ProbedPdf::kProbeEvery)
               .arg(first.peakAtEnd / 1024.0, 0, 'f', 1);
    out << "(" << benchsupport::machineLoad() << " at the end)\n";
    out << "PDF: " << pdfFile << " (" << QFileInfo(pdfFile).size() / 1024 << " KiB)\n";
    return 0;
}
