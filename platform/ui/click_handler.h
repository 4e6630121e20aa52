#pragma once

#include "platform/ui/ui_export.h"

#include <QObject>

#include <functional>

class QAbstractButton;
class QAction;

namespace ui {

// An event handler that receives the object that raised the event.
using NotifyEvent = std::function<void(QObject* sender)>;

// The one click handler of a button or menu item, as a property: setting it replaces the
// handler before (an empty one removes it), and onClick() hands out the current one so that a
// base form can wrap what a derived form bound. A click (user, shortcut, click() or
// trigger()) runs whatever handler is set at that moment, through the dispatcher, with the
// button or item as sender.
ERP_UI_EXPORT void setOnClick(QAbstractButton* button, NotifyEvent handler);
ERP_UI_EXPORT void setOnClick(QAction* action, NotifyEvent handler);
ERP_UI_EXPORT NotifyEvent onClick(const QAbstractButton* button);
NotifyEvent onClick(const QAction* action);

} // namespace ui
