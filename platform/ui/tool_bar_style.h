#pragma once

#include "platform/ui/ui_export.h"

#include <QColor>
#include <QProxyStyle>

class QToolButton;

namespace ui {

// The look of the buttons on the windows' tool bars. A caption under its glyph keeps its whole
// height, descenders included ("Imprime", not "Imorime"): the caption is laid from the button's
// bottom and the glyph takes what room is left above it, smaller when it must. A disabled
// button shows grey, glyph and caption, whatever colour the caption has while enabled.
class ERP_UI_EXPORT ToolBarStyle : public QProxyStyle {
public:
    ToolBarStyle();

    // Gives the button this look (the style goes with the button) with its caption in `caption`
    // while enabled.
    static void apply(QToolButton* button, const QColor& caption);
    // The colour of a disabled button's caption.
    static QColor disabledCaption();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;

private:
    void drawCaptionUnderGlyph(const QStyleOption* option, QPainter* painter) const;
};

} // namespace ui
