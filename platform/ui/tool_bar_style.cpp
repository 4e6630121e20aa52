/*
 * Draws tool button labels, taking over from the base style in two cases only: a caption under a
 * glyph, and a disabled button. apply() puts the enabled and disabled caption colours into the
 * button's palette; drawControl() later reads them back from the style option, so the palette is
 * what links the two.
 */
#include "platform/ui/tool_bar_style.h"

#include <QPainter>
#include <QStyleOptionToolButton>
#include <QToolButton>

#include <algorithm>

namespace ui {

ToolBarStyle::ToolBarStyle() = default;

QColor ToolBarStyle::disabledCaption() { return QColor(128, 128, 128); }

void ToolBarStyle::apply(QToolButton* button, const QColor& caption)
{
    QPalette palette = button->palette();
    // Only the enabled groups take the caller's colour; Disabled is set apart so that it stays
    // grey.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::ButtonText, caption);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledCaption());
    button->setPalette(palette);
    auto* style = new ToolBarStyle;
    // QWidget::setStyle() takes no ownership, so the button is made the parent and deletes the
    // style with itself.
    style->setParent(button);
    button->setStyle(style);
}

void ToolBarStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    // drawCaptionUnderGlyph() dereferences the same cast unchecked, so it relies on this test for
    // a non-null tool option.
    if (element == CE_ToolButtonLabel && tool && tool->toolButtonStyle == Qt::ToolButtonTextUnderIcon
        && !tool->text.isEmpty()) {
        drawCaptionUnderGlyph(option, painter);
        return;
    }
    if (element == CE_ToolButtonLabel && tool && !(tool->state & State_Enabled)) {
        // The base style may take the caption's colour from any group: give it the grey one.
        QStyleOptionToolButton grey(*tool);
        // Without a group argument setColor() fills all the groups, so the base style finds grey
        // whichever one it reads.
        grey.palette.setColor(QPalette::ButtonText, tool->palette.color(QPalette::Disabled, QPalette::ButtonText));
        QProxyStyle::drawControl(element, &grey, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ToolBarStyle::drawCaptionUnderGlyph(const QStyleOption* option, QPainter* painter) const
{
    const auto& tool = *qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const bool enabled = tool.state & State_Enabled;
    const QFontMetrics metrics(tool.font);
    // The label may use the whole button but its frame's line.
    const QRect area = tool.rect.adjusted(1, 1, -1, -1);
    // QRect::bottom() is the last row inside, hence the + 1. For a button 40 high and a font 16
    // high, area spans rows 1 to 38, the caption starts at 23 and room is 22: a 32-pixel icon
    // shrinks to 22, a 16-pixel one keeps its size and is centred.
    const QRect caption(area.left(), area.bottom() - metrics.height() + 1, area.width(), metrics.height());
    const int room = caption.top() - area.top();
    // On a button too low for its caption room is negative; side then becomes 0 and only the text
    // is drawn.
    const int side = std::max(0, std::min({tool.iconSize.width(), tool.iconSize.height(), room}));
    if (side > 0 && !tool.icon.isNull()) {
        const QPixmap glyph = tool.icon.pixmap(QSize(side, side), painter->device()->devicePixelRatio(),
                                               enabled ? QIcon::Normal : QIcon::Disabled);
        const QRect place(area.left() + (area.width() - side) / 2, area.top() + (room - side) / 2, side, side);
        painter->drawPixmap(place, glyph);
    }
    painter->save();
    painter->setFont(tool.font);
    painter->setPen(tool.palette.color(enabled ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // An ampersand in the text marks a shortcut letter and is not drawn; its underline shows only
    // when the style asks for it.
    const int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextShowMnemonic
                    | (styleHint(SH_UnderlineShortcut, &tool) ? 0 : Qt::TextHideMnemonic);
    painter->drawText(caption, flags, tool.text);
    painter->restore();
}

} // namespace ui
