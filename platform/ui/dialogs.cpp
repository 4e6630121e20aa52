/*
 * Shows message boxes, modal windows, file and print dialogs, and keeps the cursor and clipboard,
 * through one shared object. While a script is installed, requests other than the cursor go to it
 * instead of to the user. A modal run is an entry in runs_ that lives on the stack of showModal();
 * a watcher on the window, or a direct call, ends it through endModal(), which stores the result
 * and stops the event loop.
 */
#include "platform/ui/dialogs.h"

#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/form.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <memory>
#include <stdexcept>

namespace ui {

namespace {

QMessageBox::Icon iconOf(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return QMessageBox::Information;
    case MessageKind::Warning: return QMessageBox::Warning;
    case MessageKind::Error: return QMessageBox::Critical;
    case MessageKind::Question:
    case MessageKind::Confirmation: return QMessageBox::Question;
    case MessageKind::None: break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(Button button)
{
    switch (button) {
    case Button::OK:
    case Button::All: return QMessageBox::AcceptRole;
    case Button::Yes:
    case Button::YesToAll: return QMessageBox::YesRole;
    case Button::No:
    case Button::NoToAll: return QMessageBox::NoRole;
    case Button::Cancel:
    case Button::Abort:
    case Button::Close: return QMessageBox::RejectRole;
    default: break;
    }
    return QMessageBox::ActionRole;
}

// The answer of a box closed without pressing a button.
Result escapeResult(Buttons buttons)
{
    // The first of these found in the set answers: Yes|No gives No, Yes|No|Cancel gives Cancel.
    // Abort|Retry|Ignore has none of the four, so its last button in display order answers,
    // Ignore.
    for (Button candidate : {Button::Cancel, Button::No, Button::OK, Button::Close})
        if (buttons.testFlag(candidate))
            return resultOf(candidate);
    const QList<Button> list = buttonList(buttons);
    return list.isEmpty() ? Result::OK : resultOf(list.last());
}

QWidget* activeParent()
{
    return qobject_cast<QApplication*>(QCoreApplication::instance()) ? QApplication::activeWindow()
                                                                      : nullptr;
}

void applyCursor(Cursor cursor)
{
    // Without a GUI application there is no cursor to show; setCursor() has stored the value all
    // the same.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    if (cursor == Cursor::Default) {
        // Default empties the whole stack of override cursors, also those set elsewhere in the
        // program. The other cursors replace the top entry if there is one, so this code does not
        // stack a second.
        while (QGuiApplication::overrideCursor())
            QGuiApplication::restoreOverrideCursor();
        return;
    }
    const QCursor shape(cursor == Cursor::Hourglass ? Qt::WaitCursor : Qt::BusyCursor);
    if (QGuiApplication::overrideCursor())
        QGuiApplication::changeOverrideCursor(shape);
    else
        QGuiApplication::setOverrideCursor(shape);
}

// How a window that ended its run without an explicit result ended.
Result closingResult(QWidget* form)
{
    // A Form without a result and a window that is neither Form nor QDialog both count as
    // cancelled. showModal() resets the stored results first, so what is read here comes from the
    // current run.
    if (auto* f = qobject_cast<Form*>(form))
        return f->modalResult() != Result::None ? f->modalResult() : Result::Cancel;
    if (auto* dialog = qobject_cast<QDialog*>(form))
        return dialog->result() == QDialog::Accepted ? Result::OK : Result::Cancel;
    return Result::Cancel;
}

// Ends a modal run when its window is hidden (closed, accepted, rejected) or destroyed.
class ModalWatcher : public QObject {
public:
    explicit ModalWatcher(QWidget* form) : form_(form)
    {
        form->installEventFilter(this);
    }
    ~ModalWatcher() override
    {
        if (form_)
            form_->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Closing, accepting, rejecting and a plain hide() all lead to this event. If endModal()
        // caused the hide, the run is already marked ended and this call does nothing.
        if (watched == form_ && event->type() == QEvent::Hide)
            dialogs().endModal(form_, closingResult(form_));
        return false;
    }

private:
    QPointer<QWidget> form_;
};

} // namespace

// One per showModal() call in progress, on its stack; runs_ holds just a pointer. The loop stays
// null in a scripted run, which has no event loop of its own here.
struct Dialogs::ModalRun {
    QPointer<QWidget> form;
    Result result = Result::Cancel;
    bool ended = false;
    QEventLoop* loop = nullptr;
};

Dialogs::Dialogs()
{
    kindCaptions_ = {
        {MessageKind::None, QString()},
        {MessageKind::Information, QStringLiteral("Information")},
        {MessageKind::Warning, QStringLiteral("Warning")},
        {MessageKind::Error, QStringLiteral("Error")},
        {MessageKind::Question, QStringLiteral("Confirm")},
        {MessageKind::Confirmation, QStringLiteral("Confirm")},
    };
    buttonTexts_ = {
        {Button::OK, QStringLiteral("OK")},
        {Button::Cancel, QStringLiteral("Cancel")},
        {Button::Abort, QStringLiteral("&Abort")},
        {Button::Retry, QStringLiteral("&Retry")},
        {Button::Ignore, QStringLiteral("&Ignore")},
        {Button::Yes, QStringLiteral("&Yes")},
        {Button::No, QStringLiteral("&No")},
        {Button::All, QStringLiteral("&All")},
        {Button::NoToAll, QStringLiteral("N&o to All")},
        {Button::YesToAll, QStringLiteral("Yes to &All")},
        {Button::Close, QStringLiteral("&Close")},
        {Button::Help, QStringLiteral("&Help")},
    };
}

Dialogs& Dialogs::instance()
{
    static Dialogs service;
    return service;
}

// ---- message boxes ------------------------------------------------------------------------

Result Dialogs::messageBox(MessageKind kind, const QString& caption, const QString& text,
                           Buttons buttons, Result defaultButton)
{
    if (!buttons)
        buttons = Button::OK;
    // The caption falls back from the given one to the kind's, then to the application's title,
    // then to the display name. It is settled before a script is asked, so records hold the
    // caption a user would see.
    QString shownCaption = caption.isEmpty() ? kindCaption(kind) : caption;
    if (shownCaption.isEmpty())
        shownCaption = Application::instance() && !Application::instance()->title().isEmpty()
                           ? Application::instance()->title()
                           : QGuiApplication::applicationDisplayName();

    if (script_) {
        DialogRecord record;
        record.type = DialogRecord::Type::MessageBox;
        record.kind = kind;
        record.caption = shownCaption;
        record.text = text;
        record.buttons = buttons;
        return script_->messageBox(record, defaultButton);
    }

    QMessageBox box(iconOf(kind), shownCaption, text, QMessageBox::NoButton, activeParent());
    QMap<QAbstractButton*, Result> answers;
    for (Button button : buttonList(buttons)) {
        QPushButton* pushButton = box.addButton(buttonText(button), roleOf(button));
        answers.insert(pushButton, resultOf(button));
        // Without a default given, the first button added becomes it, as the map holds one entry
        // just then. With Yes|No that is Yes.
        if (resultOf(button) == defaultButton || (defaultButton == Result::None && answers.size() == 1))
            box.setDefaultButton(pushButton);
    }
    box.exec();
    return answers.value(box.clickedButton(), escapeResult(buttons));
}

void Dialogs::showMessage(const QString& text)
{
    messageBox(MessageKind::None, QString(), text, Button::OK);
}

QString Dialogs::kindCaption(MessageKind kind) const
{
    return kindCaptions_.value(kind);
}

void Dialogs::setKindCaption(MessageKind kind, const QString& caption)
{
    kindCaptions_[kind] = caption;
}

QString Dialogs::buttonText(Button button) const
{
    return buttonTexts_.value(button);
}

void Dialogs::setButtonText(Button button, const QString& text)
{
    buttonTexts_[button] = text;
}

// ---- modal runs ---------------------------------------------------------------------------

Dialogs::ModalRun* Dialogs::findRun(const QWidget* form) const
{
    for (ModalRun* run : runs_)
        if (run->form == form && !run->ended)
            return run;
    return nullptr;
}

bool Dialogs::isRunningModal(const QWidget* form) const
{
    return form && findRun(form) != nullptr;
}

Result Dialogs::showModal(QWidget* form)
{
    if (!form)
        throw std::invalid_argument("showModal: no form");
    if (isRunningModal(form))
        throw std::logic_error("showModal: the form '" + form->objectName().toStdString()
                               + "' runs modally already");

    // Results left from an earlier run are wiped; otherwise a dialog accepted last time and merely
    // hidden now would return OK again.
    if (auto* f = qobject_cast<Form*>(form))
        f->setModalResult(Result::None);
    if (auto* dialog = qobject_cast<QDialog*>(form))
        dialog->setResult(QDialog::Rejected);

    const QPointer<QWidget> guard(form);
    const Qt::WindowModality modality = form->windowModality();
    // Hidden before the watcher is in place, so this hide does not end the run. The new modality
    // also needs the window hidden and shown again to take effect.
    if (form->isVisible())
        form->hide();
    form->setWindowFlag(Qt::Window, true);
    form->setWindowModality(Qt::ApplicationModal);

    ModalRun run;
    run.form = form;
    runs_.append(&run);
    auto watcher = std::make_unique<ModalWatcher>(form);
    // Takes the entry out of runs_ also when a script throws, since run dies with this stack frame
    // and the pointer would be left dangling.
    struct Cleanup {
        Dialogs* self;
        ModalRun* run;
        ~Cleanup() { self->runs_.removeOne(run); }
    } cleanup{this, &run};

    // Remembered because the form's action may install or remove a script; the result is noted
    // only if the same one is still current afterwards.
    DialogScript* script = script_;
    qsizetype recordIndex = -1;
    if (script)
        recordIndex = script->runModal(form);
    else
        runReal(form, run);
    // A window destroyed in mid-run leaves its run not ended, and that counts as Cancel.
    if (!run.ended)
        run.result = guard ? closingResult(form) : Result::Cancel;
    const Result result = run.result;
    if (script && script_ == script)
        script->noteModalResult(recordIndex, result);

    // The watcher goes first, so the hide below is not taken for the end of a run.
    watcher.reset();
    if (guard) {
        form->hide();
        form->setWindowModality(modality);
    }
    return result;
}

Result Dialogs::runReal(QWidget* form, ModalRun& run)
{
    QEventLoop loop;
    run.loop = &loop;
    const QPointer<QWidget> guard(form);
    // Deleting the form must also stop the loop, or exec() would wait for a window that is gone.
    QObject::connect(form, &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    form->activateWindow();
    // show() may already have ended the run or deleted the form. quit() has no effect on a loop
    // not yet started, so exec() would then wait for ever.
    if (!run.ended && guard)
        loop.exec(QEventLoop::DialogExec);
    run.loop = nullptr;
    return run.result;
}

void Dialogs::endModal(QWidget* form, Result result)
{
    ModalRun* run = findRun(form);
    if (!run)
        return;
    // Marked ended before hiding: the hide calls back here through the watcher, finds no open run
    // and leaves the result alone. Otherwise endModal(form, Result::Yes) could end with what
    // closingResult() says, for example Cancel.
    run->ended = true;
    run->result = result;
    if (run->loop)
        run->loop->quit();
    if (form->isVisible())
        form->hide();
}

// ---- files and printer --------------------------------------------------------------------

QString Dialogs::openFileName(const QString& caption, const QString& directory, const QString& filter)
{
    if (script_) {
        DialogRecord record;
        record.type = DialogRecord::Type::OpenFile;
        record.caption = caption;
        record.text = filter;
        return script_->fileName(record);
    }
    return QFileDialog::getOpenFileName(activeParent(), caption, directory, filter);
}

QString Dialogs::saveFileName(const QString& caption, const QString& directory, const QString& filter,
                              bool confirmOverwrite, QString* chosenFilter)
{
    if (script_) {
        DialogRecord record;
        record.type = DialogRecord::Type::SaveFile;
        record.caption = caption;
        record.text = filter;
        record.confirmOverwrite = confirmOverwrite;
        const QString path = script_->fileName(record);
        // fileName() returns just the path, so the filter is read from the record it made last.
        // The list can be empty when a record listener called clear().
        if (chosenFilter)
            *chosenFilter = script_->records().isEmpty() ? QString() : script_->records().constLast().chosenFilter;
        return path;
    }
    const QFileDialog::Options options =
        confirmOverwrite ? QFileDialog::Options() : QFileDialog::Options(QFileDialog::DontConfirmOverwrite);
    QString chosen;
    const QString path = QFileDialog::getSaveFileName(activeParent(), caption, directory, filter, &chosen, options);
    if (chosenFilter)
        *chosenFilter = chosen;
    return path;
}

bool Dialogs::printSetup(QPrinter& printer, const PrintOptions& options)
{
    // A printer set up to write a file stays so; one that no longer exists is not offered.
    if (!defaultPrinter_.isEmpty() && printer.outputFileName().isEmpty()
        && QPrinterInfo::availablePrinterNames().contains(defaultPrinter_))
        printer.setPrinterName(defaultPrinter_);
    if (script_)
        return script_->printSetup(printer);
    QPrintDialog dialog(&printer, activeParent());
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, options.pageNumbers);
    if (options.pageNumbers)
        dialog.setMinMax(options.minPage, options.maxPage);
    return dialog.exec() == QDialog::Accepted;
}

// ---- cursor and clipboard -----------------------------------------------------------------

Cursor Dialogs::cursor() const
{
    return cursor_;
}

void Dialogs::setCursor(Cursor cursor)
{
    // An unchanged value leaves Qt's stack alone, so an Hourglass guard inside another one does
    // nothing, and the outer guard restores the first cursor.
    if (cursor == cursor_)
        return;
    cursor_ = cursor;
    applyCursor(cursor);
}

QString Dialogs::clipboardText() const
{
    if (script_)
        return script_->clipboard();
    return QGuiApplication::clipboard()->text();
}

void Dialogs::setClipboardText(const QString& text)
{
    if (script_)
        script_->setClipboard(text);
    else
        QGuiApplication::clipboard()->setText(text);
}

// ---- scripting ----------------------------------------------------------------------------

DialogScript* Dialogs::script() const
{
    return script_;
}

void Dialogs::installScript(DialogScript* script)
{
    // With script A current, installing B stores A in B and makes B current; removing B brings A
    // back.
    script->previous_ = script_;
    script_ = script;
}

void Dialogs::removeScript(DialogScript* script)
{
    // Only the current script is taken out, so scripts must be destroyed in the reverse order of
    // their creation.
    if (script_ == script)
        script_ = script->previous_;
}

} // namespace ui
