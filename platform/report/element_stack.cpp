/*
 * Combines the elements of a band or region into one Output in two passes. The first lays out
 * ordinary elements in list order and records where each one ends; the second lays out the
 * stretching ones, which have to wait until the final height is known.
 */
#include "platform/report/element_stack.h"

#include <QHash>

#include <algorithm>

namespace report {

Output layoutElements(const std::vector<std::unique_ptr<Element>>& elements, LayoutContext& context,
                      double designHeight, bool canGrow)
{
    Output out;
    QHash<const Element*, double> bottoms; // printed bottom of each element laid out
    std::vector<const Element*> stretching;
    double contentBottom = 0;

    for (const auto& owned : elements) {
        const Element* e = owned.get();
        if (!e->isVisible())
            continue;
        if (e->stretchesWithParent()) {
            stretching.push_back(e);
            continue;
        }
        double top = e->top();
        // A sibling that is hidden, stretching or later in the list has no recorded bottom, so the
        // element keeps its designed top.
        if (const Element* after = e->placedAfter(); after && bottoms.contains(after)) {
            // A sibling at 10, 5 high, with this element at 17 gives a gap of 2; if the sibling
            // prints down to 30, this one starts at 32. A designed overlap counts as no gap.
            const double gap = std::max(0.0, e->top() - (after->top() + after->designHeight()));
            top = bottoms.value(after) + gap;
        }
        Output part = e->layout(context, e->designHeight());
        const double bottom = top + part.height;
        bottoms.insert(e, bottom);
        contentBottom = std::max(contentBottom, bottom);
        out.append(std::move(part), 0, top);
    }

    out.height = canGrow ? std::max(designHeight, contentBottom) : designHeight;
    // A band designed 20 high that grows to 26 turns a 20 high rule into one of 26.
    const double growth = out.height - designHeight;
    for (const Element* e : stretching)
        out.append(e->layout(context, e->designHeight() + growth), 0, e->top());

    out.dropBlockedBreaks();
    return out;
}

} // namespace report
