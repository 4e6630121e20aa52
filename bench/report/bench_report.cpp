// Times the engine printing a 2,000-page report to PDF against drawing the same display lists
// directly with QPainter on QPdfWriter, and measures the peak memory of the PDF run at 200 and
// at 2,000 pages, each in a fresh process (the streaming device must keep it flat). The direct
// drawing builds each font and its metrics once, as the engine does; the two sides alternate.
//   build/bin/bench_report [pairs]
#include "bench/support/paired_runs.h"
#include "bench/support/process_memory.h"
#include "platform/report/calc_field.h"
#include "platform/report/data_field.h"
#include "platform/report/device.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memory_pipeline.h"
#include "platform/report/pdf_device.h"
#include "platform/report/report.h"
#include "platform/report/system_variable.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>

#include <sys/resource.h>

#include <algorithm>
#include <deque>
#include <cstdio>
#include <vector>

namespace {

// About 50.5 rows a page: 5 mm rows and the group bands every 200 rows in a 258 mm body.

struct BenchReport {
    report::MemoryPipeline rows;
    report::Report report{QStringLiteral("bench")};

    explicit BenchReport(int pages)
    {
        rows.setData({"GRUPO", "PRODUTO", "PESO", "VALOR"}, {});
        for (int i = 0; i < pages * 101 / 2; ++i)
            rows.addRow({i / 200, QStringLiteral("Produto %1").arg(i), 1.5 * i, 12.25 * i});
        using namespace report;
        report.setPipeline(&rows);
        report.pageHeader().setHeight(20);
        auto* title = report.pageHeader().add<Label>("t", "Mapa de Entregas");
        title->setGeometry(100, 5, 97);
        title->setFont({"Arial", 14, true});
        title->setAlignment(Qt::AlignRight);
        report.pageHeader().add<Line>("l")->setGeometry(0, 15, 197);
        Group& g = report.addGroup("g", "GRUPO");
        g.header().setHeight(5);
        g.header().add<DataField>("gh", "GRUPO")->setGeometry(0, 0, 30);
        g.footer().setHeight(5);
        auto* sum = g.footer().add<CalcField>("gs", "VALOR");
        sum->setGeometry(150, 0, 40);
        sum->setDisplayFormat("#,0.00;-#,0.00");
        sum->setResetGroup(&g);
        report.detail().setHeight(5);
        auto* p = report.detail().add<DataField>("p", "PRODUTO");
        p->setGeometry(0, 0, 80);
        p->setFont({"Arial", 8});
        auto* w = report.detail().add<DataField>("w", "PESO");
        w->setGeometry(90, 0, 30);
        w->setFont({"Arial", 8});
        w->setAlignment(Qt::AlignRight);
        w->setDisplayFormat("#,0.000;-#,0.000");
        auto* v = report.detail().add<DataField>("v", "VALOR");
        v->setGeometry(150, 0, 40);
        v->setFont({"Arial", 8});
        v->setAlignment(Qt::AlignRight);
        v->setDisplayFormat("#,0.00;-#,0.00");
        report.pageFooter().setHeight(6);
        report.pageFooter().add<SystemVariable>("pg")->setGeometry(180, 1, 10);
    }
};

class Collecting : public report::Device {
public:
    void addPage(report::Page&& page) override { pages.push_back(std::move(page)); }
    std::vector<report::Page> pages;
};

// The fonts of the display lists with their metrics on the writer, each built once for the
// whole run, as the engine keeps them (a layout has a handful of fonts).
class FontCache {
public:
    explicit FontCache(QPaintDevice* device) : device_(device) {}
    struct Entry {
        report::Font font;
        QFont qfont;
        QFontMetricsF metrics;
    };
    const Entry& of(const report::Font& font)
    {
        for (const Entry& e : entries_)
            if (e.font == font)
                return e;
        const QFont qfont = font.toQFont();
        entries_.push_back({font, qfont, QFontMetricsF(qfont, device_)});
        return entries_.back();
    }

private:
    QPaintDevice* device_;
    std::deque<Entry> entries_;
};

// The baseline: the display lists drawn with plain QPainter calls, nothing else.
void drawDirect(const std::vector<report::Page>& pages, const QString& file)
{
    QPdfWriter writer(file);
    writer.setResolution(1200);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    QPainter painter(&writer);
    FontCache fonts(&writer);
    const double k = 1200 / 25.4;
    bool first = true;
    for (const report::Page& page : pages) {
        if (!first)
            writer.newPage();
        first = false;
        for (const report::DisplayItem& item : page.items) {
            if (const auto* t = std::get_if<report::TextRun>(&item)) {
                const FontCache::Entry& f = fonts.of(t->font);
                painter.setFont(f.qfont);
                const QFontMetricsF& m = f.metrics;
                double x = t->box.left() * k;
                if (t->alignment & Qt::AlignRight)
                    x = t->box.right() * k - m.horizontalAdvance(t->text);
                painter.drawText(QPointF(x, t->box.top() * k + m.ascent()), t->text);
            } else if (const auto* l = std::get_if<report::LineItem>(&item)) {
                painter.drawLine(l->from * k, l->to * k);
            }
        }
    }
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec * 1000.0 + usage.ru_utime.tv_usec / 1000.0 + usage.ru_stime.tv_sec * 1000.0
           + usage.ru_stime.tv_usec / 1000.0;
}

int memoryRun(int pages)
{
    BenchReport b(pages);
    {
        // Warm the font caches so both sizes start from the same state.
        BenchReport warm(1);
        Collecting sink;
        warm.report.printTo(sink);
    }
    benchsupport::resetPeak();
    const long before = benchsupport::peakKilobytes();
    report::PdfDevice pdf(QDir::temp().filePath(QStringLiteral("bench_report_mem.pdf")));
    b.report.printTo(pdf);
    std::printf("%d %ld %ld\n", b.report.pageCount(), before, benchsupport::peakKilobytes());
    QFile::remove(QDir::temp().filePath(QStringLiteral("bench_report_mem.pdf")));
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--memory"))
        return memoryRun(args[2].toInt());

    const int pages = 2000;
    const QString engineFile = QDir::temp().filePath(QStringLiteral("bench_report_engine.pdf"));
    const QString directFile = QDir::temp().filePath(QStringLiteral("bench_report_direct.pdf"));

    BenchReport b(pages);
    Collecting lists;
    double cpu = cpuMs();
    b.report.printTo(lists); // also warms the font caches for both runs below
    const double layoutMs = cpuMs() - cpu;

    // Paired runs, the order of the two sides swapped from one pair to the next, so that a busy
    // moment of the machine or a warm cache weighs on both sides alike; the ratio reported is the
    // median of the pairs'.
    const int pairs = args.size() == 2 ? std::max(3, args[1].toInt()) : 3;
    std::vector<double> ratios;
    double engineMs = 0, directMs = 0;
    const auto direct = [&] {
        const double start = cpuMs();
        drawDirect(lists.pages, directFile);
        directMs = cpuMs() - start;
    };
    const auto engine = [&] {
        const double start = cpuMs();
        {
            report::PdfDevice pdf(engineFile);
            b.report.printTo(pdf);
        }
        engineMs = cpuMs() - start;
    };
    for (int pair = 0; pair < pairs; ++pair) {
        if (pair % 2 == 0) {
            direct();
            engine();
        } else {
            engine();
            direct();
        }
        ratios.push_back(engineMs / directMs);
        std::printf("pair %d: engine %.0f ms, direct %.0f ms, ratio %.2f\n", pair + 1, engineMs, directMs, ratios.back());
    }
    const benchsupport::Spread ratio = benchsupport::spreadOf(ratios);

    std::printf("pages: %d (times are CPU time of this process; %s)\n", b.report.pageCount(),
                qPrintable(benchsupport::machineLoad()));
    std::printf("engine to PDF (layout + drawing): %.0f ms (%.0f pages/s), %lld bytes\n", engineMs,
                pages * 1000.0 / engineMs, QFile(engineFile).size());
    std::printf("layout only (display lists kept): %.0f ms\n", layoutMs);
    std::printf("display lists straight with QPainter on QPdfWriter: %.0f ms, %lld bytes\n", directMs,
                QFile(directFile).size());
    std::printf("engine / direct drawing: %.2f (median of %d pairs; spread %.2f-%.2f)\n", ratio.median, pairs,
                ratio.low, ratio.high);
    QFile::remove(engineFile);
    QFile::remove(directFile);

    for (int n : {200, 2000}) {
        QProcess child;
        child.start(app.applicationFilePath(), {QStringLiteral("--memory"), QString::number(n)});
        child.waitForFinished(600000);
        const QStringList out = QString::fromUtf8(child.readAllStandardOutput()).split(' ');
        if (out.size() == 3)
            std::printf("peak resident memory while printing %s pages to PDF: %ld kB (%ld kB when it started)\n", qPrintable(out[0]),
                        out[2].trimmed().toLong(), out[1].toLong());
    }
    return 0;
}
