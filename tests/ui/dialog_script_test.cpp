// The scripted dialog service: what it records, how it answers, and that a request it cannot
// answer fails at once instead of waiting for a user.
#include "platform/ui/binding.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/find_child.h"
#include "platform/ui/form.h"

#include <QCloseEvent>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using ui::Button;
using ui::Result;

// A small search-like form: OK and Cancel buttons, a text box, and a button that asks a
// question on its own.
class PickForm : public ui::Form {
public:
    QString picked;
    // Lets a test tell whether a run ended through the ordinary close handling.
    int closeEvents = 0;
    bool refuseClose = false;

    PickForm()
    {
        // Rules in a script can match a form by this object name or by its class name.
        setObjectName("F_Pick");
        auto* edit = new QLineEdit(this);
        edit->setObjectName("Word_Search");
        auto* ok = new QPushButton("OK", this);
        ok->setObjectName("B_OK");
        auto* ask = new QPushButton("Ask", this);
        ask->setObjectName("B_Ask");
        // The text is copied before the close, so picked already holds it when showModal returns
        // to the caller.
        ui::bind(ok, &QAbstractButton::clicked, this, [this, edit] {
            picked = edit->text();
            close(Result::OK);
        });
        // Opens a message box from inside the modal run. No ends the run with Abort; Yes leaves
        // the form open, so something else has to close it.
        ui::bind(ask, &QAbstractButton::clicked, this, [this] {
            if (ui::dialogs().messageBox(ui::MessageKind::Question, ".:: Pergunta ::.", "Continuar?",
                                         Button::Yes | Button::No) == Result::No)
                close(Result::Abort);
        });
    }

protected:
    void closeEvent(QCloseEvent* event) override
    {
        ++closeEvents;
        if (refuseClose)
            event->ignore();
    }
};

TEST(DialogScript, AnswersAndRecordsMessageBoxes)
{
    // While a DialogScript exists, requests made through ui::dialogs() go to it and no real box
    // opens.
    ui::DialogScript script;
    // Answers are queued and used in order. The optional text must occur in the box that takes the
    // answer, which ties the second one to the overwrite question.
    script.answerMessage(Result::Yes).answerMessage(Result::Cancel, "sobrescrever");

    EXPECT_EQ(ui::dialogs().messageBox(ui::MessageKind::Question, ".:: Processo Concluído ::.",
                                       "Deseja visualizar a planilha?", Button::Yes | Button::No),
              Result::Yes);
    EXPECT_EQ(ui::dialogs().messageBox(ui::MessageKind::Warning, {}, "Deseja sobrescrever o arquivo?",
                                       Button::OK | Button::Cancel),
              Result::Cancel);
    // One OK button: nothing to choose, so no queued answer is needed.
    ui::dialogs().messageBox(ui::MessageKind::Information, {}, "Relatório exportado com sucesso");

    const QList<ui::DialogRecord> boxes = script.messages();
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].kind, ui::MessageKind::Question);
    EXPECT_EQ(boxes[0].caption, ".:: Processo Concluído ::.");
    EXPECT_EQ(boxes[0].buttons, Button::Yes | Button::No);
    EXPECT_EQ(boxes[0].result, Result::Yes);
    EXPECT_EQ(boxes[1].caption, "Warning");  // the kind's caption when none is given
    EXPECT_EQ(boxes[2].caption, "Information");
    EXPECT_EQ(boxes[2].result, Result::OK);
    // No request failed and no answer was left over, so the script matched the dialogs exactly.
    EXPECT_TRUE(script.failures().isEmpty());
    EXPECT_TRUE(script.unusedAnswers().isEmpty());
}

TEST(DialogScript, RequestsWithoutAUsableAnswerFailClearly)
{
    // One request that must fail: prepare sets up the script, request opens the dialog, and reason
    // is a part of the expected error text, not all of it.
    struct Case {
        const char* name;
        std::function<void(ui::DialogScript&)> prepare;
        std::function<void()> request;
        const char* reason;
    };
    // An answer has to fit the box that takes it: Cancel fails for a box with Yes and No, and an
    // answer tied to other text fails instead of being passed over. After
    // answerSingleButton(false) even a box with one OK button needs a queued answer.
    const QList<Case> cases = {
        {"question without answer", [](ui::DialogScript&) {},
         [] { ui::dialogs().messageBox(ui::MessageKind::Question, "C", "Apagar?", Button::Yes | Button::No); },
         "No scripted answer for the Question box \"C\": \"Apagar?\" [Yes, No]"},
        {"answer that is no button", [](ui::DialogScript& s) { s.answerMessage(Result::Cancel); },
         [] { ui::dialogs().messageBox(ui::MessageKind::Question, "C", "Apagar?", Button::Yes | Button::No); },
         "The scripted answer Cancel is not a button"},
        {"box with other text", [](ui::DialogScript& s) { s.answerMessage(Result::OK, "Romaneio"); },
         [] { ui::dialogs().messageBox(ui::MessageKind::Error, "", "Data Inicial é maior que a Data Final"); },
         "Expected a message box saying \"Romaneio\""},
        {"single button when every box needs an answer",
         [](ui::DialogScript& s) { s.answerSingleButton(false); },
         [] { ui::dialogs().messageBox(ui::MessageKind::Information, "", "ok?"); }, "No scripted answer"},
        {"modal form without rule", [](ui::DialogScript&) {},
         [] {
             // The error names both the object name and the class with its namespace, so either
             // can be used to write the missing rule.
             PickForm form;
             form.showModal();
         },
         "No scripted answer for the modal run of form 'F_Pick' ((anonymous namespace)::PickForm)"},
        {"file dialog", [](ui::DialogScript&) {}, [] { ui::dialogs().saveFileName("Salvar"); },
         "No scripted answer for the file dialog \"Salvar\""},
        {"print dialog", [](ui::DialogScript&) {},
         [] {
             QPrinter printer;
             ui::dialogs().printSetup(printer);
         },
         "No scripted answer for the print dialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new script for each row keeps the queue, records and failures of one row out of the
        // next.
        ui::DialogScript script;
        c.prepare(script);
        try {
            c.request();
            // Reached if the request returned normally, which means a missing or unusable answer
            // went unnoticed.
            ADD_FAILURE() << "no ScriptError";
        } catch (const ui::ScriptError& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QString::fromUtf8(c.reason))) << e.what();
        }
        // The failure is kept in the script besides being thrown, so it can still be found if the
        // code under test catches the exception.
        ASSERT_EQ(script.failures().size(), 1);
        ASSERT_FALSE(script.records().isEmpty());
        // A failed request is recorded as well, marked as failed.
        EXPECT_TRUE(script.records().last().failed);
    }
}

TEST(DialogScript, ActsOnAModalFormAndTakesTheResultItCloses)
{
    ui::DialogScript script;
    PickForm form;
    bool sawModal = false;
    // The action runs while the form is shown and its modal run is active, standing in for the
    // user. It gets the form as a plain QWidget and reaches its controls by object name.
    script.onModal("F_Pick", [&](QWidget& shown) {
        sawModal = shown.isVisible() && form.isRunningModal();
        ui::findChild<QLineEdit>(&shown, "Word_Search")->setText("120");
        // The click calls the form's OK handler directly, so the form is closed with OK before the
        // action returns.
        ui::findChild<QPushButton>(&shown, "B_OK")->click();
    });

    EXPECT_EQ(form.showModal(), Result::OK);
    EXPECT_TRUE(sawModal);
    EXPECT_EQ(form.picked, "120");
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.isRunningModal());
    ASSERT_EQ(script.records().size(), 1);
    EXPECT_EQ(script.records()[0].type, ui::DialogRecord::Type::Modal);
    EXPECT_EQ(script.records()[0].className, "(anonymous namespace)::PickForm");
    // The recorded result is the one the form closed with, as this rule names none.
    EXPECT_EQ(script.records()[0].result, Result::OK);
}

TEST(DialogScript, ClosesAFormTheActionLeftOpenWithTheRulesResult)
{
    ui::DialogScript script;
    PickForm form;
    // Matched by class name; the nested question is answered and recorded after the run.
    script.onModal("PickForm", [](QWidget& shown) { ui::findChild<QPushButton>(&shown, "B_Ask")->click(); },
                   Result::Cancel)
        .answerMessage(Result::Yes, "Continuar?");

    // The action clicks B_Ask, the box is answered Yes, and the handler leaves the form open. The
    // script then closes it with the rule's Cancel.
    EXPECT_EQ(form.showModal(), Result::Cancel);
    EXPECT_EQ(form.closeEvents, 1);  // closed as a user would, so its close handling ran
    // The run stands before the question asked inside it, so records follow the order in which
    // dialogs open, not the order in which they end.
    ASSERT_EQ(script.records().size(), 2);
    EXPECT_EQ(script.records()[0].type, ui::DialogRecord::Type::Modal);
    EXPECT_EQ(script.records()[1].text, "Continuar?");

    // Answered No, the form's own handler ends the run with its own result.
    script.onModal("PickForm", [](QWidget& shown) { ui::findChild<QPushButton>(&shown, "B_Ask")->click(); })
        .answerMessage(Result::No);
    // The same form can be run again. Here No makes the handler close it with Abort, so the action
    // needs no closing result from the rule.
    EXPECT_EQ(form.showModal(), Result::Abort);
}

TEST(DialogScript, RepeatedRuleServesEveryRunAndOneShotRulesAreUsedOnce)
{
    ui::DialogScript script;
    PickForm form;
    // The star matches any form, the empty action does nothing, and the final true keeps the rule
    // for further runs. Without it the second showModal would find no rule.
    script.onModal("*", {}, Result::Yes, true);
    EXPECT_EQ(form.showModal(), Result::Yes);
    EXPECT_EQ(form.showModal(), Result::Yes);
    EXPECT_TRUE(script.unusedAnswers().isEmpty());

    ui::DialogScript inner;  // the newest script answers; the outer one comes back after it
    // The F_Other rule does not match this form and no file dialog is opened, so both stay unused.
    inner.onModal("F_Pick", {}, Result::No).onModal("F_Other").answerFile("/tmp/a.pdf");
    EXPECT_EQ(form.showModal(), Result::No);
    // Leftovers are described in words, which lets a test report a dialog that was expected but
    // never came.
    EXPECT_EQ(inner.unusedAnswers(), (QStringList{"modal run of 'F_Other'", "file answer '/tmp/a.pdf'"}));
}

TEST(DialogScript, RunsAPlainDialogModally)
{
    ui::DialogScript script;
    QDialog dialog;
    dialog.setObjectName("PrintDialog1");
    // Both rules match this dialog, one by class and one by object name. Each serves one run in
    // the order added, so the first run accepts and the second rejects.
    script.onModal("QDialog", [&](QWidget&) { dialog.accept(); })
        .onModal("PrintDialog1", [&](QWidget&) { dialog.reject(); });
    // A plain QDialog has no Result of its own: accept is reported as OK and reject as Cancel.
    EXPECT_EQ(ui::dialogs().showModal(&dialog), Result::OK);
    EXPECT_EQ(ui::dialogs().showModal(&dialog), Result::Cancel);
}

TEST(DialogScript, AnswersFileAndPrintDialogs)
{
    ui::DialogScript script;
    // An empty file name stands for a cancelled dialog. Save and open requests draw on the same
    // queue.
    script.answerFile("/tmp/relatorio.pdf").answerFile("");
    EXPECT_EQ(ui::dialogs().saveFileName("Salvar como", {}, "PDF (*.pdf)"), "/tmp/relatorio.pdf");
    EXPECT_EQ(ui::dialogs().openFileName("Abrir"), "");  // the user cancelled
    EXPECT_EQ(script.records()[0].type, ui::DialogRecord::Type::SaveFile);
    // For a file dialog the record's text holds the filter.
    EXPECT_EQ(script.records()[0].text, "PDF (*.pdf)");
    EXPECT_EQ(script.records()[1].result, Result::Cancel);

    QPrinter printer;
    // The callback plays the part of the user's choices on the printer. The second one would set 9
    // copies, but its answer is a cancel, so the count must stay at 3.
    script.answerPrint(true, [](QPrinter& p) { p.setCopyCount(3); }).answerPrint(false, [](QPrinter& p) {
        p.setCopyCount(9);
    });
    EXPECT_TRUE(ui::dialogs().printSetup(printer, {.pageNumbers = true}));
    EXPECT_EQ(printer.copyCount(), 3);
    EXPECT_FALSE(ui::dialogs().printSetup(printer));
    EXPECT_EQ(printer.copyCount(), 3);  // a cancelled dialog changes nothing
}

TEST(DialogScript, KeepsTheClipboardOwnAndLeavesTheRealOneAlone)
{
    // Set before a script exists, so this text goes to the clipboard used outside scripts.
    ui::dialogs().setClipboardText("real");
    {
        ui::DialogScript script;
        ui::dialogs().setClipboardText("****** Mensagem Exibida ******\r\n");
        EXPECT_EQ(ui::dialogs().clipboardText(), "****** Mensagem Exibida ******\r\n");
        EXPECT_EQ(script.records().last().type, ui::DialogRecord::Type::Clipboard);
    }
    // The script is gone, and the text set under it must not have replaced the earlier one.
    EXPECT_EQ(ui::dialogs().clipboardText(), "real");
}

TEST(DialogScript, ListenerHearsEveryRecordAsItHappens)
{
    ui::DialogScript script;
    QStringList heard;
    // The listener is called for each record as it is made, so the texts arrive in the order of
    // the boxes. These boxes have one button and need no answer.
    script.setRecordListener([&](const ui::DialogRecord& r) { heard.append(r.text); });
    ui::dialogs().messageBox(ui::MessageKind::Warning, "", "um");
    ui::dialogs().messageBox(ui::MessageKind::Warning, "", "dois");
    EXPECT_EQ(heard, (QStringList{"um", "dois"}));
}

TEST(DialogScript, MessageHandlerAnswersWhenTheQueueIsEmpty)
{
    ui::DialogScript script;
    // The handler is asked once the queue has nothing left. Returning None means it has no answer
    // either, and the request then fails as an unanswered one does.
    script.answerMessage(Result::No).setMessageHandler([](const ui::DialogRecord& box) {
        return box.text.startsWith("Deseja") ? Result::Yes : Result::None;
    });
    const auto ask = [](const QString& text) {
        return ui::dialogs().messageBox(ui::MessageKind::Question, "", text, Button::Yes | Button::No);
    };
    // The handler would say Yes to this text, so No proves that the queued answer wins.
    EXPECT_EQ(ask("Deseja continuar?"), Result::No);  // the queue first
    EXPECT_EQ(ask("Deseja continuar?"), Result::Yes);
    // The text does not begin with Deseja, so the handler returns None and the box fails.
    EXPECT_THROW(ask("Apagar?"), ui::ScriptError);
}

} // namespace

namespace {

// Without a script the real box runs: press the button named `buttonText` (empty: close it).
ui::Result answerRealBox(ui::Buttons buttons, const QString& buttonText, QString* shownTitle = nullptr)
{
    // messageBox blocks in its own event loop, so the press must be scheduled before the call. The
    // zero timer fires once that loop runs, when the box is the active modal widget.
    QTimer::singleShot(0, [=] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        // The title is read before the press, while the box still exists.
        if (shownTitle)
            *shownTitle = box->windowTitle();
        // The comparison uses the full button text with its mnemonic, so callers pass &No rather
        // than No.
        for (QAbstractButton* button : box->buttons())
            if (button->text() == buttonText)
                return button->click();
        // No button matched, which is how an empty name closes the box the way Escape would.
        box->reject();
    });
    return ui::dialogs().messageBox(ui::MessageKind::Warning, {}, "Deseja sobrescrever?", buttons);
}

TEST(RealDialogs, MessageBoxAnswersWithThePressedButtonOrItsEscape)
{
    // With a script in force the box would be answered without being shown, and the timer would
    // find nothing to press.
    ASSERT_EQ(ui::dialogs().script(), nullptr);
    QString title;
    EXPECT_EQ(answerRealBox(Button::Yes | Button::No, "&No", &title), Result::No);
    EXPECT_EQ(title, "Warning");
    EXPECT_EQ(answerRealBox(Button::Yes | Button::No | Button::Cancel, "&Yes"), Result::Yes);
    // Closing the box counts as Cancel when there is such a button, and as No when there are just
    // Yes and No.
    EXPECT_EQ(answerRealBox(Button::Yes | Button::No | Button::Cancel, ""), Result::Cancel);
    EXPECT_EQ(answerRealBox(Button::Yes | Button::No, ""), Result::No);

    // The language layer renames the buttons.
    ui::dialogs().setButtonText(Button::Yes, "&Sí");
    EXPECT_EQ(answerRealBox(Button::Yes | Button::No, "&Sí"), Result::Yes);
    // Button texts belong to the shared dialog service, so the usual one is put back for later
    // tests.
    ui::dialogs().setButtonText(Button::Yes, "&Yes");
}

} // namespace
