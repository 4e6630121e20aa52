// The viewer makes a report's pages while the event loop turns: the first page at once, the rest
// in slices, the count growing; Cancelar, hiding, or a failure stop it; what needs pages not made
// yet makes them first.
#include "report_fixture.h"
#include "sample_report.h"

#include "platform/report/archive_device.h"
#include "platform/report/viewer.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/dialogs.h"
#include "tests/support/temp_dir.h"

#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// Also the number of manifests: each one starts a new page and its 30 rows fit on it, so pages,
// groups and outline entries all come to this number.
constexpr int kPages = 12;

// Twelve manifests, one page each, slow enough (a millisecond a row) that a page takes longer
// than a slice of the viewer's work.
class ViewerProductionTest : public ::testing::Test {
protected:
    // The order of these members matters: the application must exist before any widget, and the
    // viewer is destroyed before the report it shows.
    ui::Application application;
    SampleReport sample{kPages, 30};
    Viewer viewer;
    QStringList statuses;
    // Called for each detail row, after the delay, while pages are being made. Tests set it to act
    // or to throw in the middle of a run; when empty it is skipped.
    std::function<void()> onRow;

    void SetUp() override
    {
        sample.report.detail().setBeforePrint([this](Band&) {
            // With 30 rows a page takes at least 30 ms.
            QThread::msleep(1);
            if (onRow)
                onRow();
        });
        viewer.resize(800, 600);
        viewer.show();
        viewer.setReport(&sample.report);
        // Connected after `setReport`, so the list holds only the changes that follow.
        QObject::connect(&viewer, &Viewer::statusChanged, [this] { statuses << viewer.statusText(); });
    }
    // Turns the event loop until production ends and returns false after 20 seconds. A run that
    // was stopped or failed also counts as ended, so callers check the page count or
    // `interrupted()` too.
    bool waitUntilMade() { return QTest::qWaitFor([&] { return !viewer.producing(); }, 20000); }
    // Prints the same report straight into a collecting device, as the reference for the viewer's
    // pages. It removes the row hook for good, so tests call it after they are done with the slow
    // run.
    std::vector<Page> direct()
    {
        sample.report.detail().setBeforePrint({});
        return run(sample.report);
    }
};

TEST_F(ViewerProductionTest, FirstPageAtOnceThenTheCountGrowsToTheSamePagesAsAPrintRun)
{
    viewer.produce();
    // The event loop has not turned since `produce()`, so this page was made inside the call.
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_TRUE(viewer.producing());
    EXPECT_EQ(viewer.statusText(), QString::fromUtf8("Página 1 de 1..."));
    EXPECT_TRUE(viewer.cancelButton()->isVisible());
    // The rest comes a little at a time, not all in one go.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.pageCount() > 1; }, 20000));
    // The wait ends soon after a second page is seen; had one slice made them all, the count would
    // already be 12.
    EXPECT_LT(viewer.pageCount(), kPages);

    ASSERT_TRUE(waitUntilMade());
    EXPECT_EQ(viewer.statusText(), QString::fromUtf8("Página 1 de %1").arg(kPages));
    EXPECT_FALSE(viewer.cancelButton()->isVisible());
    EXPECT_FALSE(viewer.interrupted());
    EXPECT_EQ(sample.report.pageCount(), kPages);
    EXPECT_EQ(viewer.outlineTree()->topLevelItemCount(), kPages);

    // Every count from 1 to the last was shown, in order.
    QStringList growing;
    for (int n = 1; n <= kPages; ++n)
        growing << QString::fromUtf8("Página 1 de %1...").arg(n);
    // The filter keeps the statuses of the unfinished run, which end in dots, and the comparison
    // starts at "Página 1 de 1...". A skipped or repeated count fails it.
    EXPECT_EQ(statuses.filter("...").mid(statuses.indexOf(growing.front())), growing);

    const std::vector<Page> expected = direct();
    ASSERT_EQ(viewer.device().pages().size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(viewer.device().pages()[k].texts(), expected[k].texts()) << k;
        // The item count also covers what `texts()` does not compare, such as the lines and boxes.
        EXPECT_EQ(viewer.device().pages()[k].items.size(), expected[k].items.size()) << k;
    }
}

TEST_F(ViewerProductionTest, CancelarKeepsThePagesMadeAndMakesNoMore)
{
    viewer.produce();
    // At least three rather than exactly three, because a slice may add more than one page between
    // two looks.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.pageCount() >= 3; }, 20000));
    viewer.cancelButton()->click();
    EXPECT_FALSE(viewer.producing());
    // How far the run got varies with timing, so the checks below use this number instead of a
    // fixed one.
    const int made = viewer.pageCount();
    EXPECT_LT(made, kPages);
    // Long enough for further pages at some 30 ms each, if any work were still queued.
    QTest::qWait(100);
    EXPECT_EQ(viewer.pageCount(), made);
    EXPECT_TRUE(viewer.interrupted());
    EXPECT_EQ(viewer.statusText(), QString::fromUtf8("Página 1 de %1 (interrompido)").arg(made));
    viewer.lastPage(); // nothing more to make: the last page made
    EXPECT_EQ(viewer.absolutePageNo(), made);
    EXPECT_EQ(viewer.pageCount(), made);

    viewer.produce(); // a new run starts over
    EXPECT_FALSE(viewer.interrupted());
    ASSERT_TRUE(waitUntilMade());
    EXPECT_EQ(viewer.pageCount(), kPages);
}

TEST_F(ViewerProductionTest, WhatNeedsPagesNotMadeYetMakesThemFirst)
{
    struct Case {
        const char* what;
        std::function<void()> action;
        int page;
        bool stillMaking;
    } cases[] = {
        {"a page past the last made", [&] { viewer.gotoPage(7); }, 7, true},
        {"the next page after the last made", [&] { viewer.gotoPage(1); viewer.nextPage(); }, 2, true},
        {"the last page", [&] { viewer.lastPage(); }, kPages, false},
        {"a search", [&] { EXPECT_EQ(viewer.findText(QString::fromUtf8("Produto %1-30").arg(kPages)), 1); }, kPages, false},
        {"a page past the report's end", [&] { viewer.gotoPage(500); }, kPages, false},
    };
    // Each case begins with `produce()`, even when the run of the case before is still going, and
    // must be back at one page. The cases therefore do not depend on each other. The search looks
    // for "Produto 12-30", the very last row, so it can only succeed once all pages exist.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        viewer.produce();
        ASSERT_EQ(viewer.pageCount(), 1);
        c.action();
        EXPECT_EQ(viewer.absolutePageNo(), c.page);
        EXPECT_EQ(viewer.producing(), c.stillMaking);
        // All pages are there exactly when the run has ended.
        EXPECT_EQ(viewer.pageCount() == kPages, !c.stillMaking);
        EXPECT_FALSE(viewer.interrupted());
    }
}

TEST_F(ViewerProductionTest, CancelarOnTheProgressOfPagesOnDemandKeepsThoseMade)
{
    viewer.produce();
    // Runs inside `produceAll()`. Once five pages exist it looks through the application's widgets
    // for the progress dialog titled with the report's name and presses its button.
    onRow = [&] {
        if (viewer.pageCount() < 5)
            return;
        for (QWidget* w : QApplication::allWidgets())
            if (auto* box = qobject_cast<QProgressDialog*>(w); box && box->windowTitle() == "ppRelatorio")
                box->findChild<QPushButton*>()->click();
    };
    EXPECT_FALSE(viewer.produceAll());
    EXPECT_FALSE(viewer.producing());
    EXPECT_TRUE(viewer.interrupted());
    // A lower limit only, since the click comes while a later page is being made.
    EXPECT_GE(viewer.pageCount(), 5);
    EXPECT_LT(viewer.pageCount(), kPages);
}

TEST_F(ViewerProductionTest, PrintingFromTheViewerTakesEveryPage)
{
    testsupport::TempDir dir;
    viewer.produce();
    ASSERT_TRUE(viewer.producing());
    ui::DialogScript script;
    // Answers the print dialog in the user's place and sends the output to a file. The printer is
    // set to PDF, yet the .raf file is read back below as an archive with all pages and the
    // outline.
    script.answerPrint(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.file("mapa.raf"));
    });
    ASSERT_TRUE(viewer.print());
    EXPECT_FALSE(viewer.producing());
    const ArchiveDevice::Contents archive = ArchiveDevice::read(dir.file("mapa.raf"));
    ASSERT_EQ(archive.pages.size(), size_t(kPages));
    EXPECT_EQ(archive.outline.size(), size_t(kPages));
    const std::vector<Page> expected = direct();
    for (size_t k = 0; k < expected.size(); ++k)
        EXPECT_EQ(archive.pages[k].texts(), expected[k].texts()) << k;
}

TEST_F(ViewerProductionTest, HidingOrAFailureStopsTheProduction)
{
    viewer.produce();
    viewer.hide();
    EXPECT_FALSE(viewer.producing());
    EXPECT_EQ(viewer.pageCount(), 1);

    QStringList reported;
    // Set before the run, because the exception is thrown while the event loop turns and has to
    // arrive here rather than in the test body.
    application.setOnException([&](const std::exception& e) { reported << ui::messageOf(e); });
    viewer.show();
    viewer.produce();
    onRow = [&] {
        // Three finished pages mean that the fourth is being made, so the failure must leave
        // exactly those three.
        if (viewer.pageCount() == 3)
            throw std::runtime_error("ORA-03113: end-of-file on communication channel");
    };
    ASSERT_TRUE(waitUntilMade());
    EXPECT_EQ(reported, QStringList{"ORA-03113: end-of-file on communication channel"});
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_TRUE(viewer.interrupted());
}

TEST_F(ViewerProductionTest, TheReportGoingAwayEndsTheRun)
{
    // On the heap so that it can be destroyed in mid-run. It has no row delay, as the hook was set
    // on `sample` only.
    auto other = std::make_unique<SampleReport>(kPages, 30);
    viewer.setReport(&other->report);
    viewer.produce();
    ASSERT_TRUE(viewer.producing());
    other.reset();
    EXPECT_FALSE(viewer.producing());
    EXPECT_EQ(viewer.report(), nullptr);
    // Lets any slice still queued come up; it would find the report gone.
    QTest::qWait(50);
    EXPECT_EQ(viewer.pageCount(), 1);
}

TEST_F(ViewerProductionTest, AScreenReportWithoutAViewerOpensItsOwnPreviewThatMakesThePagesWhileShown)
{
    SampleReport alone(kPages, 30);
    alone.report.setDeviceType(Report::Screen);
    // Starting from -1 makes the checks at the end fail if the preview never opens.
    int first = -1;
    int made = -1;
    ui::DialogScript script;
    // Runs while `print()` is still busy with the modal window, so the waiting for the remaining
    // pages has to happen in here.
    script.onModal("ReportPreview", [&](QWidget& window) {
        auto* shown = window.findChild<Viewer*>();
        first = shown->pageCount();
        QTest::qWaitFor([&] { return !shown->producing(); }, 20000);
        made = shown->pageCount();
    });
    alone.report.print();
    EXPECT_GE(first, 1);
    EXPECT_EQ(made, kPages);
}

} // namespace
