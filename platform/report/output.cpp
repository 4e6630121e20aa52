/*
 * Joins laid-out pieces into larger ones and cuts them again at page ends. append() gathers items
 * and breaks in one coordinate system, dropBlockedBreaks() then removes unusable breaks and sorts
 * the rest, and splitAt() divides items, breaks and height between two outputs.
 */
#include "platform/report/output.h"

#include <algorithm>

namespace report {

namespace {
constexpr double kEpsilon = 1e-6;

// Lines and rectangles may be divided at any height, so they never block a break.
bool cuttable(const DisplayItem& item)
{
    return std::holds_alternative<LineItem>(item) || std::holds_alternative<RectItem>(item);
}
} // namespace

void Output::append(Output&& other, double dx, double dy)
{
    items.reserve(items.size() + other.items.size());
    for (DisplayItem& item : other.items) {
        translateItem(item, dx, dy);
        items.push_back(std::move(item));
    }
    // Only dy matters here, since a break is a height across the full width.
    for (const Break& b : other.breaks)
        breaks.push_back({b.y + dy, b.soft});
}

void Output::dropBlockedBreaks()
{
    if (breaks.empty())
        return;
    // Union of the open spans covered by texts and images, then one binary search per break.
    std::vector<std::pair<double, double>> spans;
    for (const DisplayItem& item : items)
        if (!cuttable(item))
            spans.emplace_back(itemTop(item), itemBottom(item));
    std::sort(spans.begin(), spans.end());
    std::vector<std::pair<double, double>> merged;
    for (const auto& s : spans) {
        // Spans that merely touch stay apart: texts at 0-5 and 5-10 leave a break at 5 usable,
        // while 0-5 and 4-10 merge and block it.
        if (!merged.empty() && s.first < merged.back().second - kEpsilon)
            merged.back().second = std::max(merged.back().second, s.second);
        else
            merged.push_back(s);
    }
    std::erase_if(breaks, [&](const Break& b) {
        // A break at either edge would leave one part empty.
        if (b.y <= kEpsilon || b.y >= height - kEpsilon)
            return true;
        // The huge second value skips spans that start at b.y itself, so the step back lands on
        // the last span starting at or above the break.
        auto it = std::upper_bound(merged.begin(), merged.end(), std::make_pair(b.y, 1e300));
        if (it == merged.begin())
            return false;
        --it;
        return b.y > it->first + kEpsilon && b.y < it->second - kEpsilon;
    });
    std::sort(breaks.begin(), breaks.end(), [](const Break& a, const Break& b) { return a.y < b.y; });
}

void Output::markBreaksSoft()
{
    for (Break& b : breaks)
        b.soft = true;
}

Output Output::splitAt(double y)
{
    Output rest;
    rest.height = std::max(0.0, height - y);
    std::vector<DisplayItem> kept;
    for (DisplayItem& item : items) {
        const double top = itemTop(item);
        const double bottom = itemBottom(item);
        if (bottom <= y + kEpsilon) {
            kept.push_back(std::move(item));
        } else if (top >= y - kEpsilon) {
            translateItem(item, 0, -y);
            rest.items.push_back(std::move(item));
        } else {
            DisplayItem above, below;
            if (cutItem(item, y, above, below)) {
                kept.push_back(std::move(above));
                translateItem(below, 0, -y);
                rest.items.push_back(std::move(below));
            } else {
                kept.push_back(std::move(item)); // a forced cut: the text stays where it starts
            }
        }
    }
    items = std::move(kept);
    // A break on the cut is used up and goes to neither part. Cutting a height of 50 at 20 with
    // breaks 10, 20 and 35 keeps 10 here and gives the rest 15, with height 30.
    for (const Break& b : breaks)
        if (b.y > y + kEpsilon)
            rest.breaks.push_back({b.y - y, b.soft});
    std::erase_if(breaks, [y](const Break& b) { return b.y > y - kEpsilon; });
    height = y;
    return rest;
}

} // namespace report
