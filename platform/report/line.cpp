/*
 * Lays out one line item with y counted from the element's own top; a vertical line takes its
 * length from the height passed to layout(), a horizontal one from its width.
 */
#include "platform/report/line.h"

namespace report {

Line::Line(const QString& name, Orientation orientation) : Element(name), orientation_(orientation) {}

Output Line::layout(LayoutContext&, double height) const
{
    Output out;
    out.height = height;
    if (orientation_ == Orientation::Horizontal)
        out.items.push_back(LineItem{QPointF(left(), 0), QPointF(left() + width(), 0), weight_, color_});
    else
        out.items.push_back(LineItem{QPointF(left(), 0), QPointF(left(), height), weight_, color_});
    return out;
}

} // namespace report
