/*
 * Lays controls out in a row whose last item is a stretch, which keeps them packed to the left.
 */
#include "platform/ui/tool_bar.h"

#include <QHBoxLayout>

namespace ui {

ToolBar::ToolBar(QWidget* parent) : QFrame(parent), row_(new QHBoxLayout(this))
{
    row_->setContentsMargins(0, 2, 0, 0);
    row_->setSpacing(0);
    row_->addStretch(1);
}

void ToolBar::add(QWidget* control)
{
    control->setParent(this);
    // The stretch stays last: with one control present count() is 2, so the next goes in at index
    // 1.
    row_->insertWidget(row_->count() - 1, control, 0, Qt::AlignTop);
}

void ToolBar::setTopMargin(int pixels)
{
    QMargins margins = row_->contentsMargins();
    margins.setTop(pixels);
    row_->setContentsMargins(margins);
}

} // namespace ui
