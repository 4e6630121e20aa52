#include "platform/report/text_element.h"

#include "platform/report/text_measure.h"

#include <algorithm>

namespace report {

namespace {
constexpr double kEpsilon = 1e-6;
}

double TextElement::designHeight() const
{
    return height() > 0 ? height() : TextMeasure::lineHeight(font_);
}

Output TextElement::layout(LayoutContext& context, double height) const
{
    const QString value = text(context);
    const double lineHeight = TextMeasure::lineHeight(font_);
    const double boxWidth = width() > 0 ? width() : TextMeasure::width(font_, value);

    QStringList lines;
    if (wordWrap_)
        lines = TextMeasure::wrap(font_, value, boxWidth);
    else if (stretch_)
        lines = TextMeasure::wrap(font_, value, 1e9); // line breaks only
    else if (value.contains(QLatin1Char('\n')))
        lines << QString(value).replace(QLatin1String("\r\n"), QLatin1String(" ")).replace(QLatin1Char('\n'), QLatin1Char(' '));
    else
        lines << value;

    // A box of its own width holds its text as a printed form's field does: what does not fit
    // is cut at the box's sides, unless the element grows or wraps.
    const bool clip = width() > 0 && !wordWrap_ && !stretch_;
    const QString field = sourceField();
    Output out;
    out.height = stretch_ ? std::max(height, lines.size() * lineHeight) : height;
    if (background_.isValid())
        out.items.push_back(RectItem{QRectF(left(), 0, boxWidth, out.height), background_, QColor(), 0});
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const double y = i * lineHeight;
        if (!stretch_ && i > 0 && y + lineHeight > out.height + kEpsilon)
            break;
        if (i > 0)
            out.breaks.push_back({y, false});
        // A box lower than one line cuts its line at the box's bottom.
        const double boxHeight = Element::height();
        const double runHeight = clip && boxHeight > 0 ? std::min(lineHeight, boxHeight) : lineHeight;
        if (!lines[i].isEmpty())
            out.items.push_back(
                TextRun{QRectF(left(), y, boxWidth, runHeight), lines[i], font_, alignment_, {}, name(), field, clip});
    }
    return out;
}

} // namespace report
