#pragma once

#include "platform/ui/ui_export.h"

class QWidget;

namespace ui {

// Where a control keeps itself inside its parent as the parent is resized (the platform's
// Align property). Controls aligned to the same parent are placed in the order they were
// aligned: top and bottom ones take the full width and stack from their edge, left and right
// ones take the height left between them, and a client control fills what remains. A control
// keeps its own height (top, bottom) or width (left, right).
enum class Align { None, Top, Bottom, Left, Right, Client };

ERP_UI_EXPORT void setAlign(QWidget* control, Align align);
Align alignOf(const QWidget* control);

} // namespace ui
