#pragma once

#include <QMetaObject>

#include <functional>

class QWidget;

namespace ui {

// A control's exit processing: what runs when the focus leaves it for another control of its
// window (validation, posting its value). Leaving because the window loses activation or a
// popup opens is no exit.
//
// Binds `handler` to the exit of `control`. It runs through the dispatcher, except while
// Form::clearActiveControl() moves the focus off that control: then an exception thrown by
// the handler goes back to clearActiveControl()'s caller.
void onExit(QWidget* control, std::function<void()> handler);

// For controls that do their exit processing in their own focusOutEvent(): run it through
// this so clearActiveControl() can see its failure.
void runExit(QWidget* control, const std::function<void()>& handler);

} // namespace ui
