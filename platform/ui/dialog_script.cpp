/*
 * Stands in for the user by answering the dialog service's requests from queues filled beforehand,
 * or from a handler. The service hands over a message box, modal run, file or print dialog; the
 * matching method finds an answer, appends a DialogRecord and returns. A request it cannot answer
 * goes through fail(), which records it, keeps the reason and throws. A modal run is recorded
 * before its action runs, and the service fills in the result afterwards through
 * noteModalResult().
 */
#include "platform/ui/dialog_script.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"

#include <QPointer>
#include <QPrinter>
#include <QWidget>

#include <cxxabi.h>

#include <cstdlib>
#include <deque>
#include <typeinfo>

namespace ui {

namespace {

struct MessageAnswer {
    Result answer;
    QString expectedText;
};

struct ModalRule {
    QString form;
    DialogScript::ModalAction action;
    Result result;
    bool repeat;
};

struct PrintAnswer {
    bool accept;
    std::function<void(QPrinter&)> setup;
};

// The C++ class of a form, also when it declares no Q_OBJECT of its own.
QString classNameOf(const QWidget* form)
{
    // typeid on the dereferenced pointer gives the run-time class, so a subclass is told from its
    // base. For ui::DateEdit the raw name is "N2ui8DateEditE", which demangles to "ui::DateEdit".
    const char* mangled = typeid(*form).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : mangled);
    std::free(demangled);
    return name;
}

bool matches(const ModalRule& rule, const QWidget* form)
{
    const QString className = classNameOf(form);
    // The part after the last "::" counts too, so "ui::DateEdit" answers to "DateEdit". The Qt
    // class name is that of the nearest class with Q_OBJECT, so a rule naming it also catches
    // subclasses without the macro.
    return rule.form == QLatin1String("*") || rule.form == form->objectName() || rule.form == className
           || rule.form == className.section(QStringLiteral("::"), -1)
           || rule.form == QLatin1String(form->metaObject()->className());
}

QString describeButtons(Buttons buttons)
{
    QStringList names;
    for (Button button : buttonList(buttons))
        names.append(resultName(resultOf(button)));
    return names.join(QStringLiteral(", "));
}

QString describeBox(const DialogRecord& box)
{
    // All values go into one arg() call, which fills the places in a single pass; with chained
    // calls a "%2" inside the caption or text would be taken for a place.
    return QStringLiteral("%1 box \"%2\": \"%3\" [%4]")
        .arg(kindName(box.kind), box.caption, box.text, describeButtons(box.buttons));
}

} // namespace

ScriptError::ScriptError(const QString& message) : error::Error(message, error::Kind::InvalidState) {}

struct DialogScript::Private {
    std::deque<MessageAnswer> messageAnswers;
    MessageHandler messageHandler;
    bool answerSingleButton = true;
    std::deque<ModalRule> modalRules;
    struct FileAnswer {
        QString path;
        QString filter;
    };
    std::deque<FileAnswer> fileAnswers;
    std::deque<PrintAnswer> printAnswers;
    QList<DialogRecord> records;
    QStringList failures;
    RecordListener listener;
    QString clipboard;
};

DialogScript::DialogScript() : d(new Private)
{
    Dialogs::instance().installScript(this);
}

DialogScript::~DialogScript()
{
    Dialogs::instance().removeScript(this);
    delete d;
}

DialogScript& DialogScript::answerMessage(Result answer, const QString& expectedText)
{
    d->messageAnswers.push_back({answer, expectedText});
    return *this;
}

DialogScript& DialogScript::setMessageHandler(MessageHandler handler)
{
    d->messageHandler = std::move(handler);
    return *this;
}

DialogScript& DialogScript::answerSingleButton(bool automatic)
{
    d->answerSingleButton = automatic;
    return *this;
}

DialogScript& DialogScript::onModal(const QString& form, ModalAction action, Result result, bool repeat)
{
    d->modalRules.push_back({form, std::move(action), result, repeat});
    return *this;
}

DialogScript& DialogScript::answerFile(const QString& path, const QString& filter)
{
    d->fileAnswers.push_back({path, filter});
    return *this;
}

DialogScript& DialogScript::answerPrint(bool accept, std::function<void(QPrinter&)> setup)
{
    d->printAnswers.push_back({accept, std::move(setup)});
    return *this;
}

const QList<DialogRecord>& DialogScript::records() const
{
    return d->records;
}

QList<DialogRecord> DialogScript::messages() const
{
    QList<DialogRecord> boxes;
    for (const DialogRecord& r : d->records)
        if (r.type == DialogRecord::Type::MessageBox)
            boxes.append(r);
    return boxes;
}

QStringList DialogScript::messageTexts() const
{
    QStringList texts;
    for (const DialogRecord& r : messages())
        texts.append(r.text);
    return texts;
}

const QStringList& DialogScript::failures() const
{
    return d->failures;
}

QStringList DialogScript::unusedAnswers() const
{
    QStringList unused;
    for (const MessageAnswer& a : d->messageAnswers)
        unused.append(QStringLiteral("message box answer %1").arg(resultName(a.answer)));
    for (const ModalRule& rule : d->modalRules)
        if (!rule.repeat)
            unused.append(QStringLiteral("modal run of '%1'").arg(rule.form));
    for (const auto& answer : d->fileAnswers)
        unused.append(QStringLiteral("file answer '%1'").arg(answer.path));
    for (const PrintAnswer& a : d->printAnswers)
        unused.append(a.accept ? QStringLiteral("print dialog accepted")
                               : QStringLiteral("print dialog cancelled"));
    return unused;
}

void DialogScript::setRecordListener(RecordListener listener)
{
    d->listener = std::move(listener);
}

QString DialogScript::clipboard() const
{
    return d->clipboard;
}

void DialogScript::clear()
{
    d->records.clear();
    d->failures.clear();
}

void DialogScript::record(const DialogRecord& record)
{
    // Appended first, so a listener that looks at records() finds the new entry there. A modal run
    // is told while its result is still None.
    d->records.append(record);
    if (d->listener)
        d->listener(record);
}

void DialogScript::fail(DialogRecord record, const QString& why)
{
    record.failed = true;
    this->record(record);
    d->failures.append(why);
    throw ScriptError(why);
}

// The answer comes from the queue, or from the handler when the queue is empty. If that gives
// None, a box with just OK may still be answered OK; otherwise the request fails.
Result DialogScript::messageBox(DialogRecord box, Result /*defaultButton*/)
{
    Result answer = Result::None;
    if (!d->messageAnswers.empty()) {
        // Copied out and removed before the text is checked, so a mismatch uses the answer up and
        // the next box gets the next one.
        const MessageAnswer queued = d->messageAnswers.front();
        d->messageAnswers.pop_front();
        if (!queued.expectedText.isEmpty() && !box.text.contains(queued.expectedText))
            fail(box, QStringLiteral("Expected a message box saying \"%1\", got the %2")
                          .arg(queued.expectedText, describeBox(box)));
        answer = queued.answer;
    } else if (d->messageHandler) {
        answer = d->messageHandler(box);
    }
    if (answer == Result::None && d->answerSingleButton && box.buttons == Buttons(Button::OK))
        answer = Result::OK;
    if (answer == Result::None)
        fail(box, QStringLiteral("No scripted answer for the %1").arg(describeBox(box)));
    // buttonOf() falls back to OK for a number it does not know, so the first test alone would let
    // such a number through on a box with OK. Turned there and back, 99 becomes OK, which is 1 and
    // not 99, and the request fails.
    if (!box.buttons.testFlag(buttonOf(answer)) || resultOf(buttonOf(answer)) != answer)
        fail(box, QStringLiteral("The scripted answer %1 is not a button of the %2")
                      .arg(resultName(answer), describeBox(box)));
    box.result = answer;
    record(box);
    return answer;
}

qsizetype DialogScript::runModal(QWidget* form)
{
    DialogRecord run;
    run.type = DialogRecord::Type::Modal;
    run.formName = form->objectName();
    run.className = classNameOf(form);
    run.caption = form->windowTitle();

    // The first matching rule wins, in the order added, and rules for other forms are passed over.
    // A repeat rule therefore hides later rules that match the same form.
    auto rule = std::find_if(d->modalRules.begin(), d->modalRules.end(),
                             [form](const ModalRule& r) { return matches(r, form); });
    if (rule == d->modalRules.end())
        fail(run, QStringLiteral("No scripted answer for the modal run of form '%1' (%2)")
                      .arg(run.formName, run.className));
    // Copied because erase(), or a rule added by the action, invalidates the iterator. A one-shot
    // rule is gone before the action starts, so a nested run of a similar form takes the next
    // rule.
    const ModalRule chosen = *rule;
    if (!chosen.repeat)
        d->modalRules.erase(rule);

    // Recorded before the action runs, so what the form shows inside comes after it.
    const qsizetype index = d->records.size();
    record(run);

    // The action may delete the form or end its run. The pointer turns null in the first case and
    // isRunningModal() is false in the second, so the form is not closed again.
    const QPointer<QWidget> guard(form);
    form->show();
    if (chosen.action)
        chosen.action(*form);
    if (guard && Dialogs::instance().isRunningModal(form)) {
        if (auto* f = qobject_cast<Form*>(form))
            f->close(chosen.result);
        // A form that refuses to close still ends here: nobody is left to close it.
        if (guard)
            Dialogs::instance().endModal(form, chosen.result);
    }
    return index;
}

// Fills in the result once the run is over. An index outside the list, as when clear() emptied it
// during the run, is ignored.
void DialogScript::noteModalResult(qsizetype index, Result result)
{
    if (index >= 0 && index < d->records.size())
        d->records[index].result = result;
}

QString DialogScript::fileName(DialogRecord request)
{
    if (d->fileAnswers.empty())
        fail(request, QStringLiteral("No scripted answer for the file dialog \"%1\"").arg(request.caption));
    request.path = d->fileAnswers.front().path;
    request.chosenFilter = d->fileAnswers.front().filter;
    // An answer without a filter takes the first entry: "PDF (*.pdf);;All (*)" gives "PDF
    // (*.pdf)".
    if (request.chosenFilter.isEmpty())
        request.chosenFilter = request.text.section(QStringLiteral(";;"), 0, 0);
    d->fileAnswers.pop_front();
    request.result = request.path.isEmpty() ? Result::Cancel : Result::OK;
    record(request);
    return request.path;
}

bool DialogScript::printSetup(QPrinter& printer)
{
    DialogRecord request;
    request.type = DialogRecord::Type::Print;
    if (d->printAnswers.empty())
        fail(request, QStringLiteral("No scripted answer for the print dialog"));
    const PrintAnswer answer = d->printAnswers.front();
    d->printAnswers.pop_front();
    if (answer.accept && answer.setup)
        answer.setup(printer);
    request.result = answer.accept ? Result::OK : Result::Cancel;
    record(request);
    return answer.accept;
}

// The text stays inside the script, and the service reads it back from there, so the system
// clipboard is not touched.
void DialogScript::setClipboard(const QString& text)
{
    d->clipboard = text;
    DialogRecord request;
    request.type = DialogRecord::Type::Clipboard;
    request.text = text;
    record(request);
}

} // namespace ui
