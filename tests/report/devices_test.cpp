/*
 * Sends one sample report to PDF files, a printer, an archive file and the viewer on screen, and
 * checks what each leaves behind. Finished PDFs are judged from outside by command line tools,
 * which must be installed, while a CollectingDevice supplies pages to compare with. Runs that
 * fail, are cancelled or are let go early must leave no file.
 */
#include "report_fixture.h"
#include "sample_report.h"

#include "platform/file/file_error.h"
#include "platform/report/archive_device.h"
#include "platform/report/pdf_device.h"
#include "platform/report/print_run.h"
#include "platform/report/report_error.h"
#include "platform/report/viewer.h"
#include "platform/ui/abort.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/progress.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

QString runTool(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // waitForFinished() also returns false when the program could not be started. The failure
    // comes back as text, so it is the caller's search for expected words that fails the test.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>").arg(program, QString::fromUtf8(p.readAllStandardError()));
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(PdfDeviceTest, SampleReportWritesSearchableTextWithEmbeddedFonts)
{
    testsupport::TempDir dir;
    SampleReport sample;
    sample.report.setDeviceType(Report::PdfFile);
    sample.report.setOutputFileName(dir.file("mapa.pdf"));
    sample.report.print();
    EXPECT_EQ(sample.report.pageCount(), 2);

    const QString text = runTool("pdftotext", {"-layout", dir.file("mapa.pdf"), "-"});
    EXPECT_TRUE(text.contains("Mapa de Entregas")) << text.toStdString();
    EXPECT_TRUE(text.contains("Produto 2-30"));
    EXPECT_TRUE(text.contains("370,350"));     // 12.345 x 30, three decimals
    EXPECT_TRUE(text.contains("574.042,50"));  // group total: 1234.5 x (1 + ... + 30)
    EXPECT_TRUE(text.contains("Entrega pela manhã."));
    // pdftotext ends each page with a form feed, so their number is the page count.
    EXPECT_EQ(text.count(QChar('\f')), 2);

    const QString fonts = runTool("pdffonts", {dir.file("mapa.pdf")});
    EXPECT_TRUE(fonts.contains("LiberationSans")) << fonts.toStdString();
    EXPECT_TRUE(fonts.contains("LiberationMono")) << fonts.toStdString();
    // pdffonts first prints a heading and a line of dashes; mid(2) drops both.
    for (const QString& line : fonts.split('\n').mid(2).filter("Liberation"))
        EXPECT_TRUE(line.contains(" yes ")) << "not embedded: " << line.toStdString();

    // For a person to look at: the first page as a picture.
    runTool("pdftoppm", {"-png", "-r", "80", "-f", "1", "-l", "1", dir.file("mapa.pdf"), "/tmp/report_sample"});
}

TEST(PdfDeviceTest, UnwritableFileFailsAndLeavesNothing)
{
    SampleReport sample(1, 1);
    sample.report.setDeviceType(Report::PdfFile);
    // The directory does not exist, so the file cannot be created, and print() must pass the
    // FileError on.
    sample.report.setOutputFileName("/nonexistent-dir/x.pdf");
    EXPECT_THROW(sample.report.print(), file::FileError);
}

TEST(PdfDeviceTest, FailingRunRemovesThePartialFile)
{
    testsupport::TempDir dir;
    SampleReport sample(3, 30);
    // The error comes from an event inside the run, not from the device. print() must let it
    // through with its type unchanged and still clear away the file.
    sample.report.detail().setBeforePrint([&](Band&) {
        if (sample.rows.value("ROMANEIO").toInt() == 1003)
            throw std::runtime_error("consulta falhou");
    });
    sample.report.setDeviceType(Report::PdfFile);
    sample.report.setOutputFileName(dir.file("x.pdf"));
    EXPECT_THROW(sample.report.print(), std::runtime_error);
    EXPECT_FALSE(QFile::exists(dir.file("x.pdf")));
}

TEST(ProgressTest, PagesArriveInOrderAndEndAtThePageCount)
{
    testsupport::TempDir dir;
    SampleReport sample(3, 30);
    std::vector<int> seen;
    ui::Progress progress([&](int done, int, const QString& label) {
        EXPECT_EQ(label, "ppRelatorio");
        seen.push_back(done);
    });
    sample.report.setProgress(&progress);
    progress.start(0, sample.report.name());
    CollectingDevice device;
    sample.report.printTo(device);
    ASSERT_GE(sample.report.pageCount(), 3);
    // The leading 0 is the call made before a page is done; after it each page is announced once,
    // so three pages give 0, 1, 2, 3.
    std::vector<int> expected{0};
    for (int page = 1; page <= sample.report.pageCount(); ++page)
        expected.push_back(page);
    EXPECT_EQ(seen, expected);
}

TEST(ProgressTest, ACancelledPdfStopsBetweenPagesAndLeavesNoFile)
{
    testsupport::TempDir dir;
    SampleReport sample(3, 30);
    int pagesSeen = 0;
    ui::Progress progress([&](int done, int, const QString&) {
        pagesSeen = done;
        // Cancelling while page 2 is announced takes effect before page 3 is: pagesSeen stays at 2
        // and print() ends with ui::Abort.
        if (done == 2)
            progress.cancel();
    });
    sample.report.setProgress(&progress);
    sample.report.setDeviceType(Report::PdfFile);
    sample.report.setOutputFileName(dir.file("x.pdf"));
    EXPECT_THROW(sample.report.print(), ui::Abort);
    EXPECT_EQ(pagesSeen, 2);
    EXPECT_FALSE(QFile::exists(dir.file("x.pdf")));
}

// A run made a page at a time hands the device one page per step, ends the job after the last,
// and, let go before its end, aborts it: a PDF file is then not written.
TEST(PrintRunTest, PagesOneAtATimeAndAnUnfinishedRunWritesNoFile)
{
    testsupport::TempDir dir;
    SampleReport sample(3, 30);
    {
        PdfDevice pdf(dir.file("whole.pdf"));
        // Declared after pdf, the run is destroyed before it, so an unfinished run can still reach
        // its device to abort the job.
        PrintRun run(sample.report, pdf);
        std::vector<int> made;
        // nextPage() tells whether more pages follow, not whether it made one. The third call
        // makes page 3 and returns false, so the loop body sees only 1 and 2 while pagesMade()
        // ends at 3.
        while (run.nextPage())
            made.push_back(run.pagesMade());
        EXPECT_EQ(made, (std::vector<int>{1, 2}));
        EXPECT_EQ(run.pagesMade(), 3);
        EXPECT_TRUE(run.complete());
        EXPECT_FALSE(run.nextPage());
    }
    EXPECT_TRUE(QFile::exists(dir.file("whole.pdf")));
    EXPECT_EQ(sample.report.pageCount(), 3);
    {
        PdfDevice pdf(dir.file("half.pdf"));
        PrintRun run(sample.report, pdf);
        ASSERT_TRUE(run.nextPage());
        EXPECT_FALSE(run.ended());
    }
    EXPECT_FALSE(QFile::exists(dir.file("half.pdf")));
}

TEST(PrinterDeviceTest, DialogChoosesPageRangeAndArchive)
{
    testsupport::TempDir dir;
    SampleReport sample(3, 10);
    sample.report.setDeviceType(Report::Printer);
    {
        ui::DialogScript script;
        // The lambda plays the user: it sets up the QPrinter in the dialog before print() goes on
        // with it. Each print() in this test gets a script of its own.
        script.answerPrint(true, [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.file("range.pdf"));
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(2, 3);
        });
        sample.report.print();
    }
    const QString text = runTool("pdftotext", {dir.file("range.pdf"), "-"});
    EXPECT_EQ(text.count(QChar('\f')), 2);
    EXPECT_FALSE(text.contains("1001"));
    EXPECT_TRUE(text.contains("1003"));
    // The bookmarks of the pages printed, pointing at them as the file numbers them.
    CollectingDevice all;
    sample.report.printTo(all);
    QStringList expected;
    // e.page counts through the whole report, but the file numbers its pages from its own first
    // one: an entry on page 2 is expected at 1, one on page 3 at 2.
    for (const OutlineEntry& e : all.outline)
        if (e.page >= 2 && e.page <= 3)
            expected << QStringLiteral("%1 %2").arg(e.page - 1).arg(e.text);
    QStringList bookmarks;
    // Should qpdf fail, runTool() returns no valid JSON, the outline stays empty and the
    // comparison fails, because expected holds two entries.
    const QJsonArray outline = QJsonDocument::fromJson(runTool("qpdf", {"--json=2", "--json-key=outlines", dir.file("range.pdf")}).toUtf8())
                                   .object().value("outlines").toArray();
    for (const QJsonValue& b : outline)
        bookmarks << QStringLiteral("%1 %2").arg(b["destpageposfrom1"].toInt()).arg(b["title"].toString());
    EXPECT_EQ(bookmarks, expected);
    EXPECT_EQ(expected.size(), 2);

    {
        ui::DialogScript script;
        script.answerPrint(true, [&](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            // The output format is PDF as before; with a name ending in .raf the result is
            // nevertheless an archive that ArchiveDevice can read.
            printer.setOutputFileName(dir.file("mapa.raf"));
        });
        sample.report.print();
    }
    const ArchiveDevice::Contents archive = ArchiveDevice::read(dir.file("mapa.raf"));
    ASSERT_EQ(archive.pages.size(), 3u);
    EXPECT_EQ(archive.outline.size(), 3u);
    CollectingDevice direct;
    sample.report.printTo(direct);
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(archive.pages[k].texts(), direct.pages[k].texts());
        EXPECT_EQ(archive.pages[k].items.size(), direct.pages[k].items.size());
    }

    {
        ui::DialogScript script;
        script.answerPrint(false);
        sample.report.print(); // cancelled: nothing happens
        // The one record shows that the dialog was asked and declined, not skipped.
        EXPECT_EQ(script.records().size(), 1u);
    }
}

TEST(ArchiveDeviceTest, RefusesFilesThatAreNotArchives)
{
    testsupport::TempDir dir;
    QFile f(dir.file("bad.raf"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an archive");
    f.close();
    // The first file exists with the wrong contents, the second does not exist; both must come out
    // as ReportError.
    EXPECT_THROW(ArchiveDevice::read(dir.file("bad.raf")), ReportError);
    EXPECT_THROW(ArchiveDevice::read(dir.file("missing.raf")), ReportError);
}

TEST(ViewerTest, NavigatesZoomsSearchesAndReportsChanges)
{
    SampleReport sample(3, 10);
    Viewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    viewer.setReport(&sample.report);
    int pageSignals = 0;
    QObject::connect(&viewer, &Viewer::pageChanged, [&] { ++pageSignals; });

    sample.report.printToDevices();
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.statusText(), QString::fromUtf8("Página 1 de 3"));
    EXPECT_EQ(viewer.outlineTree()->topLevelItemCount(), 3);

    struct Step {
        std::function<void()> action;
        int page;
    } steps[] = {
        {[&] { viewer.nextPage(); }, 2}, {[&] { viewer.lastPage(); }, 3},  {[&] { viewer.nextPage(); }, 3},
        {[&] { viewer.priorPage(); }, 2}, {[&] { viewer.firstPage(); }, 1}, {[&] { viewer.priorPage(); }, 1},
        {[&] { viewer.gotoPage(99); }, 3}, {[&] { viewer.gotoPage(-4); }, 1},
    };
    // Two of the eight steps stay where they are, nextPage() on page 3 and priorPage() on page 1,
    // and give no signal. gotoPage() brings 99 down to 3 and -4 up to 1.
    for (const Step& s : steps) {
        s.action();
        EXPECT_EQ(viewer.absolutePageNo(), s.page);
    }
    EXPECT_EQ(pageSignals, 7); // the first page shown while producing, then six moves

    // Page width fills the width; whole page shows the full height; percentages are exact.
    viewer.setZoomSetting(Viewer::ZoomSetting::WholePage);
    const double whole = viewer.scale();
    viewer.setZoomSetting(Viewer::ZoomSetting::PageWidth);
    // Fitting only the width gives the larger scale, so the page is taller than the window and the
    // vertical bar gets a range.
    EXPECT_GT(viewer.scale(), whole);
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);
    viewer.setZoomPercentage(150);
    EXPECT_DOUBLE_EQ(viewer.scale(), 1.5);

    // The search ignores case and matches parts of a text; it returns the number of hits and goes
    // to the first one's page.
    EXPECT_EQ(viewer.findText("produto 3-1"), 2); // "Produto 3-1" and "Produto 3-10"
    EXPECT_EQ(viewer.absolutePageNo(), 3);
    EXPECT_EQ(viewer.findText("Mapa de Entregas"), 3);
    EXPECT_TRUE(viewer.findNext());
    EXPECT_EQ(viewer.findText("nada disso"), 0);
}

TEST(ViewerTest, KeepsItsPagesWhenTheReportGoesFirst)
{
    // Declared outside the block, the viewer outlives the report: it must keep the pages it has
    // received and drop its pointer when the report is destroyed.
    Viewer viewer;
    {
        SampleReport sample(2, 5);
        viewer.setReport(&sample.report);
        sample.report.printToDevices();
    }
    EXPECT_EQ(viewer.report(), nullptr);
    EXPECT_EQ(viewer.pageCount(), 2);
    viewer.setReport(nullptr); // must not reach the destroyed report
}

TEST(ViewerTest, ReopensAnArchive)
{
    testsupport::TempDir dir;
    SampleReport sample(2, 5);
    ArchiveDevice archive(dir.file("a.raf"));
    sample.report.printTo(archive);
    Viewer viewer;
    // The archive device is still in scope, so its file must be complete once printTo() returns,
    // not only when the device is destroyed.
    viewer.openArchive(dir.file("a.raf"));
    EXPECT_EQ(viewer.pageCount(), 2);
    EXPECT_TRUE(viewer.currentPage()->texts().contains("Produto 1-5"));
}

} // namespace
