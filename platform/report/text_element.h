#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element.h"
#include "platform/report/font.h"

#include <QColor>

namespace report {

// Base of the elements that print text: font, alignment, background, word wrap and stretch.
// A text element with width 0 is as wide as its text; with height 0, one line high. A text
// wider than a box of fixed width is cut at the box's sides (on the page, not in the text)
// unless the element wraps or stretches.
class ERP_REPORT_EXPORT TextElement : public Element {
public:
    using Element::Element;

    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment) { alignment_ = alignment; }
    // Invalid colour (the default): transparent.
    QColor background() const { return background_; }
    void setBackground(const QColor& color) { background_ = color; }
    bool wordWrap() const { return wordWrap_; }
    void setWordWrap(bool on) { wordWrap_ = on; }
    // Grows downwards to show every line (memos); otherwise lines below the box are left out.
    bool stretches() const { return stretch_; }
    void setStretch(bool on) { stretch_ = on; }

    double designHeight() const override;
    Output layout(LayoutContext& context, double height) const override;

    // The text for the current row.
    virtual QString text(LayoutContext& context) const = 0;
    // The data field the text shows; empty for fixed texts.
    virtual QString sourceField() const { return {}; }

private:
    Font font_;
    Qt::Alignment alignment_ = Qt::AlignLeft;
    QColor background_;
    bool wordWrap_ = false;
    bool stretch_ = false;
};

} // namespace report
