/*
 * Runs a control's exit handler when the focus leaves it and decides where the handler's exception
 * goes. The event filter set by onExit() ends in runExit(), which compares the control with the
 * innermost ExitCapture: on a match the exception is stored there, otherwise the handler goes
 * through Application::dispatch(). The captures form a stack linked through activeCapture, so they
 * must be destroyed in reverse order of construction.
 */
#include "platform/ui/exit_processing.h"

#include "platform/ui/application.h"

#include <QFocusEvent>

namespace ui {

namespace {

ExitCapture* activeCapture = nullptr;

// Focus that leaves the window (another window activated, a popup opened) is no exit.
bool isExit(const QFocusEvent* event)
{
    const Qt::FocusReason reason = event->reason();
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason
           && reason != Qt::MenuBarFocusReason;
}

class ExitFilter : public QObject {
public:
    ExitFilter(QWidget* control, std::function<void()> handler)
        : QObject(control), control_(control), handler_(std::move(handler))
    {
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == control_ && event->type() == QEvent::FocusOut
            && isExit(static_cast<QFocusEvent*>(event)))
            runExit(control_, handler_);
        // The event is only observed: the control still gets its own FocusOut.
        return false;
    }

private:
    QWidget* control_;
    std::function<void()> handler_;
};

} // namespace

void onExit(QWidget* control, std::function<void()> handler)
{
    // The control owns the filter as its QObject parent. A second call for the same control adds a
    // second handler, and the later one runs first.
    new ExitFilter(control, std::move(handler));
}

void runExit(QWidget* control, const std::function<void()>& handler)
{
    ExitCapture* capture = activeCapture;
    if (!capture || capture->control_ != control) {
        Application::dispatch(handler);
        return;
    }
    // Whatever this exit does (moving the focus elsewhere, say) is ordinary event handling.
    activeCapture = capture->previous_;
    try {
        handler();
    } catch (...) {
        // The first failure is kept; a later one in the same capture is dropped.
        if (!capture->error_)
            capture->error_ = std::current_exception();
    }
    activeCapture = capture;
}

ExitCapture::ExitCapture(QWidget* control) : control_(control), previous_(activeCapture)
{
    activeCapture = this;
}

ExitCapture::~ExitCapture()
{
    activeCapture = previous_;
}

} // namespace ui
