#pragma once

#include "platform/ui/ui_export.h"

#include <QFrame>

class QHBoxLayout;

namespace ui {

// A row of buttons and dividers, left to right in the order they were added. A hidden control
// takes no place, so the ones after it move left (the platform's tool bar).
class ERP_UI_EXPORT ToolBar : public QFrame {
    Q_OBJECT
public:
    explicit ToolBar(QWidget* parent = nullptr);

    // Adds `control` (made a child of the bar) after the last one.
    void add(QWidget* control);
    // Space above the buttons, in pixels.
    void setTopMargin(int pixels);

private:
    QHBoxLayout* row_;
};

} // namespace ui
