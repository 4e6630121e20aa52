/*
 * Lays out the region's own elements, puts the optional border ahead of their items and shifts
 * them right by left(), so the region grows with its content.
 */
#include "platform/report/region.h"

#include "platform/report/element_stack.h"

namespace report {

Region::Region(const QString& name) : Element(name) {}

Output Region::layout(LayoutContext& context, double height) const
{
    Output inner = layoutElements(elements(), context, height, true);
    Output out;
    out.height = inner.height;
    if (border_.isValid())
        out.items.push_back(RectItem{QRectF(left(), 0, width(), inner.height), QColor(), border_, borderWeight_});
    // Moved last, because the border above still reads inner's height.
    out.append(std::move(inner), left(), 0);
    return out;
}

void Region::forEachChild(const std::function<void(Element&)>& visit)
{
    for (const auto& e : elements())
        visit(*e);
}

} // namespace report
