// The delivery map's preview over the scaled demo database (scale 100: about 5,000 pages): the
// time from opening the report's main query, as Visualiza does, until the preview window paints
// its first page, against that main query alone (opened and walked to its last row). The preview
// makes the first page at once and the rest while the window is read; the time until every page
// is made (what the person waited for when the pages were all made first) is shown beside it.
// Medians of alternating pairs, with their range and the machine's load.
//   QT_QPA_PLATFORM=offscreen build/bin/bench_first_page [database file [pairs]]
#include "bench/delivery_map/map_bench_database.h"
#include "bench/support/paired_runs.h"
#include "forms/u_preview.h"
#include "reports/delivery_map/trelatoriomapaentregas.h"

#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/drivers/builtin_drivers.h"
#include "platform/data/query.h"
#include "platform/report/page_view.h"
#include "platform/report/viewer.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

// The floor: the report's main query, opened and read to its end.
double mainQueryMs(TRelatorioMapaEntregas& rel, int* rows)
{
    QElapsedTimer timer;
    timer.start();
    mapbench::openWholePeriod(rel);
    int n = 0;
    for (rel.Q_Relatorio.first(); !rel.Q_Relatorio.eof(); rel.Q_Relatorio.next())
        ++n;
    const double ms = timer.nsecsElapsed() / 1e6;
    *rows = n;
    rel.Q_Relatorio.close();
    return ms;
}

// Notes when the page area first paints a page.
class FirstPaint : public QObject {
public:
    FirstPaint(report::Viewer& viewer, QEventLoop& loop, QElapsedTimer& clock)
        : viewer_(viewer), loop_(loop), clock_(clock)
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && ms < 0 && viewer_.pageCount() > 0) {
            ms = clock_.nsecsElapsed() / 1e6;
            loop_.quit();
        }
        return false;
    }
    double ms = -1;

private:
    report::Viewer& viewer_;
    QEventLoop& loop_;
    QElapsedTimer& clock_;
};

struct PreviewRun {
    double firstPageMs = 0;
    double allPagesMs = 0;
    int pages = 0;
};

// Visualiza's path: the main query, then the preview window; it is read until every page is made.
PreviewRun preview(ui::Application& application, TRelatorioMapaEntregas& rel)
{
    PreviewRun run;
    TF_Preview* window = application.create<TF_Preview>();
    QElapsedTimer clock;
    ui::DialogScript script;
    script.onModal(QStringLiteral("F_Preview"), [&](QWidget& w) {
        QEventLoop loop;
        FirstPaint paint(*window->ppViewer1, loop, clock);
        window->ppViewer1->findChild<report::PageView*>()->viewport()->installEventFilter(&paint);
        w.activateWindow(); // the page box takes the focus and the preview starts
        loop.exec();
        run.firstPageMs = paint.ms;
        QObject::connect(window->ppViewer1, &report::Viewer::statusChanged, &loop, [&] {
            if (!window->ppViewer1->producing())
                loop.quit();
        });
        if (window->ppViewer1->producing())
            loop.exec();
        run.allPagesMs = clock.nsecsElapsed() / 1e6;
        run.pages = window->ppViewer1->pageCount();
    }, ui::Result::Cancel);
    clock.start();
    mapbench::openWholePeriod(rel);
    window->Execute(&rel.ppRelatorio);
    application.destroy(window);
    rel.Q_Relatorio.close();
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
    const int pairs = argc > 2 ? std::max(3, QString::fromLocal8Bit(argv[2]).toInt()) : 5;
    ui::Application application;
    out << benchsupport::machineLoad() << "\n";

    TRelatorioMapaEntregas rel;
    int rows = 0;
    mainQueryMs(rel, &rows); // the database file in the page cache for both sides
    std::vector<double> first, floor, all, ratios;
    int pages = 0;
    for (int p = 0; p < pairs; ++p) {
        PreviewRun run;
        double query = 0;
        if (p % 2 == 0) {
            run = preview(application, rel);
            query = mainQueryMs(rel, &rows);
        } else {
            query = mainQueryMs(rel, &rows);
            run = preview(application, rel);
        }
        first.push_back(run.firstPageMs);
        all.push_back(run.allPagesMs);
        floor.push_back(query);
        ratios.push_back(run.firstPageMs / query);
        pages = run.pages;
    }

    out << "Main query rows: " << rows << ", pages: " << pages << "\n";
    if (pages < 1000)
        out << "WARNING: fewer than 1,000 pages\n";
    out << "medians of " << pairs << " alternating pairs (ms, with their range)\n";
    out << QStringLiteral("%1 %2\n").arg("first page shown in the preview", -36).arg(benchsupport::spreadOf(first).text(0));
    out << QStringLiteral("%1 %2\n").arg("main query alone", -36).arg(benchsupport::spreadOf(floor).text(0));
    out << QStringLiteral("%1 %2\n").arg("every page made (while reading)", -36).arg(benchsupport::spreadOf(all).text(0));
    out << QStringLiteral("ratio first page / main query: %1 (goal: at most 1.5)\n").arg(benchsupport::spreadOf(ratios).text());
    out << "(" << benchsupport::machineLoad() << " at the end)\n";
    return 0;
}
