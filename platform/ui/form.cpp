#include "platform/ui/form.h"

#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/exit_processing.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPointer>

namespace ui {

namespace {

// One filter on the application hands every key press meant for a control of a form to the
// form first. A key is offered once, at its first receiver (the focused control, or the form
// when nothing has the focus); when a control ignores it Qt passes it on to the parents, and
// those deliveries are not offered again.
class KeyPreviewFilter : public QObject {
public:
    using QObject::QObject;

    static void ensureInstalled()
    {
        static QPointer<KeyPreviewFilter> filter;
        QCoreApplication* app = QCoreApplication::instance();
        if (filter || !app)
            return;
        filter = new KeyPreviewFilter(app);
        app->installEventFilter(filter);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        auto* form = qobject_cast<Form*>(widget->window());
        if (!form || !form->keyPreview())
            return false;
        QWidget* firstReceiver = form->focusWidget() ? form->focusWidget() : form;
        if (widget != firstReceiver)
            return false;
        return form->previewKey(static_cast<QKeyEvent*>(event));
    }
};

} // namespace

Form::Form(QWidget* parent) : QWidget(parent, Qt::Window)
{
    KeyPreviewFilter::ensureInstalled();
}

Form::~Form() = default;

Result Form::showModal()
{
    return dialogs().showModal(this);
}

bool Form::isRunningModal() const
{
    return dialogs().isRunningModal(this);
}

Result Form::modalResult() const
{
    return modalResult_;
}

void Form::setModalResult(Result result)
{
    modalResult_ = result;
    if (result != Result::None && isRunningModal() && !QWidget::close())
        modalResult_ = Result::None;
}

bool Form::close(Result result)
{
    modalResult_ = result;
    const bool closed = QWidget::close();
    if (!closed)
        modalResult_ = Result::None;
    return closed;
}

bool Form::keyPreview() const
{
    return keyPreview_;
}

void Form::setKeyPreview(bool on)
{
    keyPreview_ = on;
}

bool Form::previewKey(QKeyEvent* event)
{
    if (!keyPreview_)
        return false;
    bool consumed = false;
    if (!Application::dispatch([&] { consumed = formKeyDown(event); }))
        return true;
    return consumed;
}

bool Form::formKeyDown(QKeyEvent*)
{
    return false;
}

QWidget* Form::activeControl() const
{
    QWidget* focus = focusWidget();
    return focus != this ? focus : nullptr;
}

void Form::clearActiveControl()
{
    QPointer<QWidget> control = activeControl();
    if (!control)
        return;
    ExitCapture capture(control);
    if (control->hasFocus()) {
        control->clearFocus();
    } else {
        // The window is not the active one, so Qt would move no focus and send nothing; the
        // control's exit must run all the same.
        QFocusEvent focusOut(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(control, &focusOut);
        if (control)
            control->clearFocus();
    }
    if (capture.error()) {
        if (control)
            control->setFocus(Qt::OtherFocusReason);
        std::rethrow_exception(capture.error());
    }
}

void Form::runCreate()
{
    if (created_)
        return;
    created_ = true;
    Application::dispatch([this] { createEvent(); });
}

void Form::runDestroy()
{
    if (destroyed_)
        return;
    destroyed_ = true;
    Application::dispatch([this] { destroyEvent(); });
}

void Form::showEvent(QShowEvent* event)
{
    runCreate();
    QWidget::showEvent(event);
}

} // namespace ui
