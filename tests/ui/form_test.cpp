// The base form: key preview, clearing the active control with its exit processing, modal
// runs without a script, and the lookup and screenshot helpers forms and tests use.
#include "platform/ui/abort.h"
#include "platform/ui/application.h"
#include "platform/ui/binding.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/exit_processing.h"
#include "platform/ui/find_child.h"
#include "platform/ui/form.h"
#include "platform/ui/screenshot.h"

#include "tests/support/temp_dir.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using ui::Result;

// Enter moves to the next control (consumed), F9 throws, every key is counted.
class EntryForm : public ui::Form {
public:
    QLineEdit* first;
    QLineEdit* second;
    QPushButton* visualiza;
    QStringList previewed;
    QStringList actions;
    // Each test puts in the exit behaviour it needs. The default does nothing, so the handler
    // below can call it without first checking for an empty function.
    std::function<void()> exitOfFirst = [] {};

    EntryForm()
    {
        // This name appears in the ComponentNotFound message that the FindChild test compares word
        // for word.
        setObjectName("F_Entry");
        first = new QLineEdit(this);
        first->setObjectName("edtDataInicial");
        second = new QLineEdit(this);
        second->setObjectName("edtDataFinal");
        second->move(0, 30);
        visualiza = new QPushButton("&Visualiza", this);
        visualiza->setObjectName("B_Visualiza");
        visualiza->move(0, 60);
        // The entry is added before exitOfFirst() runs, so an exit that throws is still counted in
        // actions.
        ui::onExit(first, [this] {
            actions.append("exit");
            exitOfFirst();
        });
        // Clearing comes first on purpose: when the exit throws, the exception leaves this handler
        // before "report" is added, and that is how the tests see that the action was stopped.
        ui::bind(visualiza, &QAbstractButton::clicked, this, [this] {
            clearActiveControl();
            actions.append("report");
        });
    }

protected:
    // True consumes the key; false lets it go on to the focused control. The key is recorded
    // before any branch, so the consumed Return appears in previewed too.
    bool formKeyDown(QKeyEvent* event) override
    {
        previewed.append(QKeySequence(event->key()).toString());
        if (event->key() == Qt::Key_F9)
            throw std::runtime_error("tecla inválida");
        if (event->key() == Qt::Key_Return) {
            focusNextChild();
            return true;
        }
        return false;
    }
};

class FormTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the application and the script
    // outlive the form.
    ui::Application app;
    ui::DialogScript script;
    EntryForm form;

    // Qt gives keyboard focus only inside an active window, so the form must be active before
    // setFocus() can count. A failed ASSERT here makes gtest skip the test body.
    void SetUp() override
    {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        form.first->setFocus();
        ASSERT_TRUE(form.first->hasFocus());
    }
};

TEST_F(FormTest, PreviewSeesKeysBeforeTheControlAndCanConsumeThem)
{
    QTest::keyClick(form.first, Qt::Key_A);
    // Focus follows the order in which the controls were created, so focusNextChild() goes from
    // first to second.
    QTest::keyClick(form.first, Qt::Key_Return);

    EXPECT_EQ(form.first->text(), "a");  // not consumed: the control got it
    EXPECT_TRUE(form.second->hasFocus());  // Enter consumed and handled by the form
    EXPECT_EQ(form.previewed, (QStringList{"A", "Return"}));
}

TEST_F(FormTest, KeyIgnoredByTheControlIsPreviewedOnce)
{
    // A button ignores letters, so Qt hands the same key to its parents: no second preview.
    form.visualiza->setFocus();
    QTest::keyClick(form.visualiza, Qt::Key_Z);
    EXPECT_EQ(form.previewed, QStringList{"Z"});
}

TEST_F(FormTest, FailingPreviewIsReportedAndTheKeyConsumed)
{
    QStringList hookSaw;
    app.setOnException([&](const std::exception& e) { hookSaw.append(ui::messageOf(e)); });
    QTest::keyClick(form.first, Qt::Key_F9);
    // A second, ordinary key shows that input goes on after the exception. The text is then
    // exactly "b", since F9 left nothing in the control.
    QTest::keyClick(form.first, Qt::Key_B);
    EXPECT_EQ(hookSaw, QStringList{"tecla inválida"});
    EXPECT_EQ(form.first->text(), "b");

    // With the preview off formKeyDown() is not called, so F9 no longer throws and the count stays
    // at 1.
    form.setKeyPreview(false);
    QTest::keyClick(form.first, Qt::Key_F9);
    EXPECT_EQ(hookSaw.size(), 1);
}

TEST_F(FormTest, ClearingTheActiveControlRunsItsExitFirst)
{
    // click() does not move the focus itself, so first is still the active control when the
    // handler starts, and its exit can only come from clearActiveControl().
    form.visualiza->click();
    EXPECT_EQ(form.actions, (QStringList{"exit", "report"}));
    EXPECT_EQ(form.activeControl(), nullptr);
    EXPECT_TRUE(script.records().isEmpty());
}

TEST_F(FormTest, FailingExitStopsTheActionAndKeepsTheFocus)
{
    struct Case {
        const char* name;
        std::function<void()> exit;
        QStringList hookSaw;
    };
    // Both exits leave by an exception and both must stop the report. They differ in what the hook
    // sees: one message for the runtime_error, nothing for ui::abort().
    const QList<Case> cases = {
        {"validation error", [] { throw std::runtime_error("Data inválida"); }, {"Data inválida"}},
        {"silent abort after its own message", [] { ui::abort(); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList hookSaw;
        // Installed anew in each round, because the hook refers to that round's own hookSaw.
        app.setOnException([&](const std::exception& e) { hookSaw.append(ui::messageOf(e)); });
        form.actions.clear();
        form.exitOfFirst = c.exit;
        form.first->setFocus();

        form.visualiza->click();

        EXPECT_EQ(form.actions, QStringList{"exit"});  // the report never ran
        EXPECT_EQ(hookSaw, c.hookSaw);                 // reported once, by the click's dispatcher
        EXPECT_EQ(form.activeControl(), form.first);
        EXPECT_TRUE(form.first->hasFocus());
    }
}

TEST_F(FormTest, ExitOutsideClearActiveControlGoesToTheDispatcher)
{
    QStringList hookSaw;
    app.setOnException([&](const std::exception& e) { hookSaw.append(ui::messageOf(e)); });
    form.exitOfFirst = [] { throw std::runtime_error("saída"); };
    // formKeyDown() returns false for Tab, so Qt moves the focus as usual and the exit runs from
    // that change. No caller of clearActiveControl() is there to receive the exception, so it must
    // reach the hook.
    QTest::keyClick(form.first, Qt::Key_Tab);  // the user tabs away
    EXPECT_EQ(hookSaw, QStringList{"saída"});
}

TEST(FormInactive, ClearActiveControlRunsTheExitOfAnInactiveWindowToo)
{
    EntryForm form;  // never shown, so Qt itself would send no focus change
    form.first->setFocus();
    ASSERT_EQ(form.activeControl(), form.first);
    form.exitOfFirst = [] { throw std::runtime_error("inválido"); };
    // Called directly, with no click in between, so the exception comes straight back to the
    // caller.
    EXPECT_THROW(form.clearActiveControl(), std::runtime_error);
    form.exitOfFirst = [] {};
    form.clearActiveControl();
    // The second "exit" proves that the failed call kept first active; had the control been
    // cleared, the next call would have had no exit to run.
    EXPECT_EQ(form.actions, (QStringList{"exit", "exit"}));
    EXPECT_EQ(form.activeControl(), nullptr);
}

TEST(FormModal, RunsItsOwnLoopWithoutAScript)
{
    ASSERT_EQ(ui::dialogs().script(), nullptr);
    struct Case {
        const char* name;
        std::function<void(ui::Form&)> end;
        Result expected;
    };
    const QList<Case> cases = {
        {"close with result", [](ui::Form& f) { f.close(Result::Yes); }, Result::Yes},
        {"modal result set", [](ui::Form& f) { f.setModalResult(Result::OK); }, Result::OK},
        {"closed by the user", [](ui::Form& f) { f.close(); }, Result::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form form;
        bool wasModal = false;
        // Queued before showModal() blocks, so it fires inside the form's own loop. It is also
        // what ends that loop: without it showModal() would wait for a user.
        QTimer::singleShot(0, &form, [&] {
            wasModal = form.isRunningModal() && form.isVisible() && form.isModal();
            c.end(form);
        });
        EXPECT_EQ(form.showModal(), c.expected);
        EXPECT_TRUE(wasModal);
        EXPECT_FALSE(form.isVisible());
        EXPECT_FALSE(form.isRunningModal());
    }
}

TEST(FormModal, ModalResultOnAModelessFormOnlyRemembers)
{
    ui::Form form;
    form.show();
    // No modal loop is running that this could end, so the value is kept and the window stays
    // open.
    form.setModalResult(Result::OK);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.modalResult(), Result::OK);
}

TEST(FindChild, ReturnsTheNamedControlOrSaysWhatIsMissing)
{
    EntryForm form;
    EXPECT_EQ(ui::findChild<QLineEdit>(&form, "edtDataFinal"), form.second);
    try {
        // The lookup matches type as well as name: edtDataFinal exists, but as a QLineEdit. FAIL()
        // catches a lookup that returns instead of throwing.
        ui::findChild<QPlainTextEdit>(&form, "edtDataFinal");  // right name, wrong kind
        FAIL();
    } catch (const ui::ComponentNotFound& e) {
        EXPECT_STREQ(e.what(), "Component 'edtDataFinal' (QPlainTextEdit) not found in 'F_Entry'");
    }
}

TEST(Screenshot, WritesWhatTheFormShows)
{
    testsupport::TempDir dir;
    EntryForm form;
    form.resize(200, 100);
    // The form was never shown, so the helper must be able to render a hidden window at its full
    // 200 x 100 size.
    ui::saveScreenshot(&form, dir.file("form.png"));
    EXPECT_EQ(QImage(dir.file("form.png")).size(), QSize(200, 100));
    EXPECT_THROW(ui::saveScreenshot(&form, dir.file("missing/dir/form.png")), std::runtime_error);
}

} // namespace
