/*
 * Drives the print preview window with a small in-memory report and checks how it produces pages,
 * zooms, scrolls, prints and closes. A test hands its checks to `execute` as a callback, which
 * runs inside the modal loop started by `Execute`, so they see the window while it is shown and
 * active. The form and the report live for the whole test, so a second `execute` meets the zoom
 * and run count left by the first. Pages can still be arriving when a callback starts, which is
 * why several callbacks wait for `producing()` to turn false before they read the final count.
 */
#include "forms/numedit.h"
#include "forms/u_preview.h"
#include "tests/forms/fixture.h"
#include "platform/report/data_field.h"
#include "platform/report/label.h"
#include "platform/report/memory_pipeline.h"
#include "platform/report/report.h"
#include "platform/report/viewer.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screenshot.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// A four-page report that counts its runs.
struct CountedReport {
    // Declared before the report, which is given its address; members are destroyed in reverse
    // order, so the rows outlive the report that points to them.
    report::MemoryPipeline rows;
    report::Report report{QStringLiteral("ppRelatorio")};
    int runs = 0;

    // The report keeps the address of `rows` and the hook captures `this`, so the object has to
    // stay where it was built: a copy would still point into the original.
    CountedReport()
    {
        rows.setData({"N"}, {});
        // 200 rows in a detail band 5 high need a height of 1000, which the tests expect to fill
        // exactly four pages. Changing the row count or either band height changes the page
        // numbers expected below.
        for (int i = 1; i <= 200; ++i)
            rows.addRow({i});
        report.setPipeline(&rows);
        report.pageHeader().setHeight(15);
        auto* title = report.pageHeader().add<report::Label>("title", "Mapa de Entregas");
        title->setGeometry(60, 4, 80);
        title->setFont({"Arial", 14, true});
        report.detail().setHeight(5);
        report.detail().add<report::DataField>("n", "N")->setGeometry(10, 0, 30);
        report.setBeforePrint([this](report::Report&) { ++runs; });
    }
};

class PreviewTest : public ::testing::Test {
protected:
    ui::Application application;
    CountedReport sample;
    // The initializer uses `application`, so that member has to stay declared above this one.
    TF_Preview* form = application.create<TF_Preview>();

    // Runs the window modally under a script; `look` runs while it is shown and active.
    void execute(const std::function<void()>& look)
    {
        // The script is local to one showing, so its failures belong to that showing alone. A test
        // that needs it inside the callback fetches it through `ui::Dialogs`.
        ui::DialogScript script;
        script.onModal("F_Preview", [&](QWidget& w) {
            w.activateWindow();
            // An ASSERT returns only from the lambda it stands in: if the window does not become
            // active, `look` is skipped, but the test body goes on after `execute`.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            look();
        }, ui::Result::Cancel);
        form->Execute(&sample.report);
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    }
    // Sends the key to whichever widget has the focus, as a user's keyboard would, so the result
    // depends on where the previous step left the focus.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(k), mods);
    }
};

TEST_F(PreviewTest, ProducesTheReportOncePerShowing)
{
    execute([&] {
        EXPECT_TRUE(form->NumEdit1->hasFocus());
        EXPECT_EQ(sample.runs, 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->ppViewer1->producing(); }));
        EXPECT_EQ(form->ppViewer1->pageCount(), 4);
        EXPECT_EQ(form->L_Status->text(), QString::fromUtf8("Página 1 de 4"));
        // Item 4 is 25%, the scale of 0.25 that the second showing still finds although the list
        // is back at item 0.
        form->ZiriroComboBox1->setCurrentIndex(4); // zoom change puts the focus back in the box
        EXPECT_TRUE(form->NumEdit1->hasFocus());
        key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_EQ(sample.runs, 1);
    });
    EXPECT_EQ(sample.runs, 1);
    execute([&] {
        // The count goes from 1 to 2: neither the zoom change nor Ctrl+G made the report again,
        // but a new showing does.
        EXPECT_EQ(sample.runs, 2);
        EXPECT_EQ(form->ZiriroComboBox1->currentIndex(), 0); // the first item again, without zooming
        EXPECT_DOUBLE_EQ(form->ppViewer1->scale(), 0.25);
    });
}

TEST_F(PreviewTest, TheReportIsMadeUnderItsProgressAndCancelarClosesTheWindow)
{
    sample.report.setCaption(QStringLiteral("Mapa de Entregas"));
    QString title;
    // The hook runs while the report is being made, the moment at which the progress box exists.
    // It finds the box among the application's widgets and presses its button from inside the run.
    sample.report.setBeforePrint([&](report::Report&) {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* box = qobject_cast<QProgressDialog*>(w)) {
                title = box->windowTitle();
                box->findChild<QPushButton*>()->click();
            }
    });
    bool closed = false;
    execute([&] {
        EXPECT_FALSE(form->executed());
        EXPECT_LT(form->ppViewer1->pageCount(), 4) << "the run stopped";
        // The window goes away through the event loop and not within the click, so the callback
        // waits for it before it returns and the script answers the dialog.
        closed = QTest::qWaitFor([&] { return !form->isVisible(); });
    });
    EXPECT_EQ(title, "Mapa de Entregas");
    EXPECT_TRUE(closed) << "nothing to look at: the window closes";
}

// The window shows the first page while the rest are made: the count grows in the status line
// until it is final; Cancelar of the production keeps the window and the pages made.
TEST_F(PreviewTest, TheFirstPageShowsWhileTheRestAreMade)
{
    // 3 ms for each of the 200 detail bands stretch the run to at least 600 ms, long enough to see
    // the window with only some of its pages.
    sample.report.detail().setBeforePrint([](report::Band&) { QThread::usleep(3000); });
    QStringList statuses;
    // Keeps the status text at each change, because the interim counts, marked by trailing dots,
    // have been overwritten by the time the final text can be read.
    QObject::connect(form->ppViewer1, &report::Viewer::statusChanged,
                     [&] { statuses << form->L_Status->text(); });
    execute([&] {
        EXPECT_TRUE(form->executed());
        EXPECT_GE(form->ppViewer1->pageCount(), 1);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->ppViewer1->producing(); }));
        EXPECT_EQ(form->L_Status->text(), QString::fromUtf8("Página 1 de 4"));
        EXPECT_TRUE(statuses.contains(QString::fromUtf8("Página 1 de 1...")));
        EXPECT_TRUE(statuses.contains(QString::fromUtf8("Página 1 de 3...")));
    });
    statuses.clear();
    execute([&] {
        // Without a run still in progress there would be nothing to cancel, so the callback stops
        // here if production has already ended.
        ASSERT_TRUE(form->ppViewer1->producing());
        QPushButton* cancelar = form->ppViewer1->cancelButton();
        EXPECT_EQ(cancelar->text(), "Cancelar");
        cancelar->click();
        EXPECT_FALSE(form->ppViewer1->producing());
        EXPECT_TRUE(form->isVisible()) << "the pages made stay on the screen";
        // How many pages exist at the click depends on timing, so the expected status text is
        // built from the actual count, which only has to be below 4.
        const int made = form->ppViewer1->pageCount();
        EXPECT_LT(made, 4);
        EXPECT_EQ(form->L_Status->text(), QString::fromUtf8("Página 1 de %1 (interrompido)").arg(made));
    });
}

TEST_F(PreviewTest, FailedProductionIsRetriedOnTheNextEntry)
{
    bool fail = true;
    sample.report.setBeforePrint([&](report::Report&) {
        ++sample.runs;
        // The exception ends up in the application's hook, not in the test, and leaves
        // `executed()` false.
        if (fail)
            throw std::runtime_error("ORA-00942: table or view does not exist");
    });
    QStringList reported;
    application.setOnException([&](const std::exception& e) { reported << ui::messageOf(e); });
    execute([&] {
        EXPECT_FALSE(form->executed());
        fail = false;
        // Ctrl+Z moves the focus out of the page box and the zoom change puts it back; that
        // re-entry is what starts the production again, now with `fail` off.
        key(Qt::Key_Z, Qt::ControlModifier); // to the zoom list and back
        form->ZiriroComboBox1->setCurrentIndex(1);
        EXPECT_TRUE(form->executed());
        EXPECT_TRUE(QTest::qWaitFor([&] { return !form->ppViewer1->producing(); }));
        EXPECT_EQ(form->ppViewer1->pageCount(), 4);
    });
    // Exactly one entry shows that the first run was reported once and the retry raised nothing.
    EXPECT_EQ(reported, QStringList({"ORA-00942: table or view does not exist"}));
}

TEST_F(PreviewTest, ZoomItemsSetTheViewer)
{
    using Zoom = report::Viewer::ZoomSetting;
    // A percent of -1 marks the two fitted zooms, whose scale depends on the window size and is
    // not compared. Index 1 comes before 0 because 0 is already current when the window opens, and
    // selecting the current item would change nothing.
    struct Case {
        int index;
        Zoom setting;
        int percent;
    } cases[] = {{1, Zoom::WholePage, -1}, {0, Zoom::PageWidth, -1}, {2, Zoom::Percentage, 100},
                 {3, Zoom::Percentage, 10},  {4, Zoom::Percentage, 25}, {5, Zoom::Percentage, 50},
                 {6, Zoom::Percentage, 75},  {7, Zoom::Percentage, 100}, {8, Zoom::Percentage, 150}};
    QStringList items;
    for (int i = 0; i < form->ZiriroComboBox1->count(); ++i)
        items << form->ZiriroComboBox1->itemText(i);
    EXPECT_EQ(items, QStringList({QString::fromUtf8("Largura da Página"), QString::fromUtf8("Página Inteira"),
                                  "Tamanho Normal", "10%", "25%", "50%", "75%", "100%", "150%"}));
    execute([&] {
        for (const Case& c : cases) {
            form->ZiriroComboBox1->setCurrentIndex(c.index);
            EXPECT_EQ(form->ppViewer1->zoomSetting(), c.setting) << c.index;
            if (c.percent > 0) {
                EXPECT_DOUBLE_EQ(form->ppViewer1->scale(), c.percent / 100.0) << c.index;
            }
            EXPECT_TRUE(form->NumEdit1->hasFocus()) << c.index;
        }
    });
}

TEST_F(PreviewTest, KeyTableOfThePageBox)
{
    execute([&] {
        form->ZiriroComboBox1->setCurrentIndex(7); // 100%: the page scrolls
        QScrollBar* v = form->ppViewer1->verticalScrollBar();
        // Without a scroll range, top and bottom would be the same position and the checks below
        // would prove nothing.
        ASSERT_GT(v->maximum(), 0);
        // The steps that follow form one sequence: each starts from the page and scroll position
        // the previous one left, so they cannot be reordered.
        auto page = [&] { return form->ppViewer1->absolutePageNo(); };

        key(Qt::Key_PageUp); // top of page 1: stays on page 1, scrolled to the bottom
        EXPECT_EQ(page(), 1);
        EXPECT_EQ(v->value(), v->maximum());
        key(Qt::Key_PageDown); // at the bottom: next page, at its top
        EXPECT_EQ(page(), 2);
        EXPECT_EQ(v->value(), 0);
        key(Qt::Key_PageDown); // not at the bottom: scrolls ten steps
        EXPECT_EQ(v->value(), 10 * v->singleStep());
        key(Qt::Key_Down);
        EXPECT_EQ(v->value(), 11 * v->singleStep());
        key(Qt::Key_Up);
        EXPECT_EQ(v->value(), 10 * v->singleStep());
        key(Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(page(), 4);
        EXPECT_EQ(form->NumEdit1->text(), "4");
        key(Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier); // not exactly Ctrl: to the bottom
        EXPECT_EQ(page(), 4);
        EXPECT_EQ(v->value(), v->maximum());
        key(Qt::Key_PageDown); // last page at the bottom: stays, scrolls to the top
        EXPECT_EQ(page(), 4);
        EXPECT_EQ(v->value(), 0);
        key(Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(page(), 1);
        // Without Ctrl, End and Home scroll within the current page, here page 1.
        key(Qt::Key_End);
        EXPECT_EQ(v->value(), v->maximum());
        key(Qt::Key_Home);
        EXPECT_EQ(v->value(), 0);
        QScrollBar* h = form->ppViewer1->horizontalScrollBar();
        const int before = h->value();
        key(Qt::Key_Right);
        // The page may fit the window's width or be near its right end, so the expected value is
        // capped at the maximum: with a maximum of 0 it stays 0.
        EXPECT_EQ(h->value(), std::min(h->maximum(), before + h->singleStep()));

        // Typing a page and pressing Enter goes there; so does leaving the box.
        form->NumEdit1->selectAll();
        // The old number is selected first, so the typed digit replaces it instead of being added
        // to it.
        QTest::keyClicks(form->NumEdit1, "3");
        key(Qt::Key_Return);
        EXPECT_EQ(page(), 3);
        form->NumEdit1->selectAll();
        QTest::keyClicks(form->NumEdit1, "2");
        form->ZiriroComboBox1->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(page(), 2);
    });
}

TEST_F(PreviewTest, ShortcutsWorkAnywhereInTheWindow)
{
    QString printed;
    execute([&] {
        // This is the script created in `execute`; the print dialog opens while the preview is
        // still modal, so its answer has to be registered there.
        ui::DialogScript* outer = ui::Dialogs::instance().script();
        outer->answerPrint(true, [&](QPrinter& p) {
            p.setOutputFormat(QPrinter::PdfFormat);
            printed = QDir::temp().filePath("preview_print_test.pdf");
            p.setOutputFileName(printed);
        });
        // The focus starts in the zoom list, so Ctrl+P and Ctrl+G are shown to work outside the
        // page box.
        form->ZiriroComboBox1->setFocus();
        key(Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(QFile::exists(printed));
        EXPECT_EQ(form->ppViewer1->pageCount(), 4) << "the pages still to come are made first";
        key(Qt::Key_G, Qt::ControlModifier);
        EXPECT_TRUE(form->NumEdit1->hasFocus());
        key(Qt::Key_Z, Qt::ControlModifier); // not the edit box's undo
        EXPECT_TRUE(form->ZiriroComboBox1->hasFocus());
        key(Qt::Key_Escape);
        EXPECT_FALSE(form->isRunningModal());
    });
    QFile::remove(printed);
}

TEST_F(PreviewTest, ScreenshotOfAPage)
{
    execute([&] {
        form->resize(979, 692);
        // Lets the event loop handle the resize and repaint before the picture is taken.
        QTest::qWait(50);
        ui::saveScreenshot(form, formstest::outputFile(QStringLiteral("preview_window.png")));
    });
}

} // namespace
