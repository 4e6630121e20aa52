/*
 * Draws one rectangle as wide as the element and as high as the height it is given.
 */
#include "platform/report/shape.h"

namespace report {

Shape::Shape(const QString& name) : Element(name) {}

Output Shape::layout(LayoutContext&, double height) const
{
    Output out;
    out.height = height;
    out.items.push_back(RectItem{QRectF(left(), 0, width(), height), fill_, pen_, penWeight_});
    return out;
}

} // namespace report
