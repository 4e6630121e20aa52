/*
 * Measures, moves and cuts the drawing items of a page, and looks up its texts. The functions work
 * on the variant, so a caller that splits output between pages can treat text, lines, rectangles
 * and images alike. Only cutItem tells them apart, by refusing the kinds that cannot be divided.
 */
#include "platform/report/display_list.h"

#include <QStringList>

#include <algorithm>

namespace report {

namespace {
// Joins several lambdas into one callable, from which std::visit picks the overload for the type
// the variant holds. An item type added to DisplayItem without a matching lambda stops the build.
template <class... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
} // namespace

// A line may be drawn upward, so its top is the smaller y of its two ends: 4 for a line from y 10
// to y 4. Pen thickness is not counted.
double itemTop(const DisplayItem& item)
{
    return std::visit(Overloaded{[](const TextRun& t) { return t.box.top(); },
                                 [](const LineItem& l) { return std::min(l.from.y(), l.to.y()); },
                                 [](const RectItem& r) { return r.box.top(); },
                                 [](const ImageItem& i) { return i.box.top(); }},
                      item);
}

double itemBottom(const DisplayItem& item)
{
    return std::visit(Overloaded{[](const TextRun& t) { return t.box.bottom(); },
                                 [](const LineItem& l) { return std::max(l.from.y(), l.to.y()); },
                                 [](const RectItem& r) { return r.box.bottom(); },
                                 [](const ImageItem& i) { return i.box.bottom(); }},
                      item);
}

void translateItem(DisplayItem& item, double dx, double dy)
{
    std::visit(Overloaded{[&](TextRun& t) { t.box.translate(dx, dy); },
                          [&](LineItem& l) {
                              l.from += QPointF(dx, dy);
                              l.to += QPointF(dx, dy);
                          },
                          [&](RectItem& r) { r.box.translate(dx, dy); },
                          [&](ImageItem& i) { i.box.translate(dx, dy); }},
               item);
}

// Does not check y, so the caller has to pass a height between the item's top and bottom. When it
// returns false, above and below are left untouched.
bool cutItem(const DisplayItem& item, double y, DisplayItem& above, DisplayItem& below)
{
    if (const auto* line = std::get_if<LineItem>(&item)) {
        LineItem top = *line;
        LineItem bottom = *line;
        // The ends may come in either order, so the lower end of the upper piece and the upper end
        // of the lower piece are picked first. A vertical line from y 2 to y 10 cut at 6 gives 2
        // to 6 and 6 to 10.
        const bool downward = line->from.y() <= line->to.y();
        QPointF& topEnd = downward ? top.to : top.from;
        QPointF& bottomStart = downward ? bottom.from : bottom.to;
        topEnd.setY(y);
        bottomStart.setY(y);
        above = top;
        below = bottom;
        return true;
    }
    if (const auto* rect = std::get_if<RectItem>(&item)) {
        RectItem top = *rect;
        RectItem bottom = *rect;
        // setBottom and setTop each move one edge and leave the opposite one in place, so the two
        // boxes meet at y.
        top.box.setBottom(y);
        bottom.box.setTop(y);
        above = top;
        below = bottom;
        return true;
    }
    return false;
}

QStringList Page::texts() const
{
    QStringList out;
    for (const DisplayItem& item : items)
        if (const auto* t = std::get_if<TextRun>(&item))
            out << t->text;
    return out;
}

// The pointers lead into items and hold only until that vector changes or the page goes away. The
// match is exact, case included.
std::vector<const TextRun*> Page::find(const QString& text) const
{
    std::vector<const TextRun*> out;
    for (const DisplayItem& item : items)
        if (const auto* t = std::get_if<TextRun>(&item); t && t->text == text)
            out.push_back(t);
    return out;
}

} // namespace report
