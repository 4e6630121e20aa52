#pragma once

#include "platform/ui/ui_export.h"

#include <QPointer>
#include <QWidget>

#include <exception>
#include <functional>

namespace ui {

// A control's exit processing: what runs when the focus leaves it for another control of its
// window (validation, posting its value). Leaving because the window loses activation or a
// popup opens is no exit.
//
// Binds `handler` to the exit of `control`. It runs through the dispatcher, except while
// Form::clearActiveControl() moves the focus off that control: then an exception thrown by
// the handler goes back to clearActiveControl()'s caller.
ERP_UI_EXPORT void onExit(QWidget* control, std::function<void()> handler);

// For controls that do their exit processing in their own focusOutEvent(): run it through
// this so clearActiveControl() can see its failure.
ERP_UI_EXPORT void runExit(QWidget* control, const std::function<void()>& handler);

// While one lives, an exception of the exit processing of `control` is kept here instead of
// being reported (Form::clearActiveControl uses it). Scopes nest.
class ExitCapture {
public:
    explicit ExitCapture(QWidget* control);
    ~ExitCapture();
    ExitCapture(const ExitCapture&) = delete;
    ExitCapture& operator=(const ExitCapture&) = delete;

    std::exception_ptr error() const { return error_; }

private:
    friend void runExit(QWidget*, const std::function<void()>&);
    QPointer<QWidget> control_;
    std::exception_ptr error_;
    ExitCapture* previous_;
};

} // namespace ui
