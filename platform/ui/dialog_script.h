#pragma once

#include "platform/ui/ui_export.h"

#include "platform/ui/dialog_types.h"
#include "platform/error/error.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <stdexcept>

class QPrinter;
class QWidget;

namespace ui {

// A request the installed script could not answer (or answered with something impossible).
class ERP_UI_EXPORT ScriptError : public error::Error {
public:
    explicit ScriptError(const QString& message);
};

// One thing the dialog service was asked to show while a script was installed.
struct ERP_UI_EXPORT DialogRecord {
    enum class Type { MessageBox, Modal, OpenFile, SaveFile, Print, Clipboard };
    Type type = Type::MessageBox;
    MessageKind kind = MessageKind::None;  // message boxes
    QString caption;                       // box caption (after defaults) or dialog caption
    QString text;                          // box text; file filter; clipboard text
    Buttons buttons;                       // message boxes
    QString formName;                      // modal runs: objectName() of the form
    QString className;                     // modal runs: C++ class of the form
    Result result = Result::None;          // the answer given
    QString path;                          // file dialogs: the answer given
    bool confirmOverwrite = true;          // save dialogs: asks before taking an existing file
    QString chosenFilter;                  // save dialogs: the type chosen (empty: the first)
    bool failed = false;                   // the script had no valid answer
};

// Answers the dialog service's requests instead of a user. Constructing one installs it (the
// previous script, if any, comes back when it is destroyed); keep it on the stack of a test or
// of the host's batch run.
//
//   ui::DialogScript script;
//   script.answerMessage(ui::Result::Yes, "Deseja visualizar");
//   script.onModal("F_Preview", [](QWidget& form) { /* look, click */ }, ui::Result::OK);
//
// Answers are used first in, first out. A message box whose only button is OK is answered OK
// without a queued answer (there is nothing to choose); set answerSingleButton(false) to make
// every box need an answer. A request without a usable answer is recorded with failed = true,
// added to failures() and thrown as ui::ScriptError.
class ERP_UI_EXPORT DialogScript {
public:
    using ModalAction = std::function<void(QWidget& form)>;
    using MessageHandler = std::function<Result(const DialogRecord& box)>;
    using RecordListener = std::function<void(const DialogRecord& record)>;

    DialogScript();
    ~DialogScript();
    DialogScript(const DialogScript&) = delete;
    DialogScript& operator=(const DialogScript&) = delete;

    // ---- answers ----------------------------------------------------------------------
    // The next message box is answered with `answer`. When `expectedText` is given the box's
    // text must contain it, or the request fails.
    DialogScript& answerMessage(Result answer, const QString& expectedText = {});
    // Asked for a box when no queued answer is left; Result::None means "no answer".
    DialogScript& setMessageHandler(MessageHandler handler);
    DialogScript& answerSingleButton(bool automatic);

    // The next modal run of a form whose objectName() or C++ class name (with or without its
    // namespace, or its Qt class name) is `form` ("*": any form):
    // the form is shown, `action` runs on it (it may click buttons, type, run nested modal
    // forms), and if the form is still running afterwards it is closed with `result`.
    // With `repeat` the rule stays for every later match instead of being used once.
    DialogScript& onModal(const QString& form, ModalAction action = {}, Result result = Result::OK,
                          bool repeat = false);

    // The next open or save file dialog answers `path` (empty: the user cancelled), with the
    // type `filter` chosen ("PDF (*.pdf)"; empty: the dialog's first).
    DialogScript& answerFile(const QString& path, const QString& filter = {});
    // The next print dialog is accepted (after `setup` has adjusted the printer) or cancelled.
    DialogScript& answerPrint(bool accept, std::function<void(QPrinter&)> setup = {});

    // ---- what happened ----------------------------------------------------------------
    const QList<DialogRecord>& records() const;
    QList<DialogRecord> messages() const;  // message boxes only
    QStringList messageTexts() const;      // texts of the message boxes, in order
    const QStringList& failures() const;   // why requests failed, in order
    // Answers and one-shot rules queued but never used (a test expecting them is wrong).
    QStringList unusedAnswers() const;
    void setRecordListener(RecordListener listener);  // told of every record as it is made
    QString clipboard() const;
    void clear();  // forgets records and failures (not answers)

private:
    friend class Dialogs;
    struct Private;
    Private* d;
    DialogScript* previous_ = nullptr;

    Result messageBox(DialogRecord record, Result defaultButton);
    qsizetype runModal(QWidget* form);  // index of the run's record
    void noteModalResult(qsizetype index, Result result);
    QString fileName(DialogRecord record);
    bool printSetup(QPrinter& printer);
    void setClipboard(const QString& text);
    void record(const DialogRecord& record);
    [[noreturn]] void fail(DialogRecord record, const QString& why);
};

} // namespace ui
