#include "platform/matrix/page.h"

#include <algorithm>

namespace matrix {

std::vector<Item> Page::itemsByPosition() const
{
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (const Item* item : positionOrder())
        sorted.push_back(*item);
    return sorted;
}

std::vector<const Item*> Page::positionOrder() const
{
    std::vector<const Item*> sorted;
    positionOrder(sorted);
    return sorted;
}

void Page::positionOrder(std::vector<const Item*>& sorted) const
{
    sorted.clear();
    sorted.reserve(items_.size());
    for (const Item& item : items_)
        sorted.push_back(&item);
    // The items lie in placement order, so their addresses break ties the way a stable sort
    // would, without the buffer a stable sort takes; layouts mostly place in order already.
    const auto before = [](const Item* a, const Item* b) {
        if (a->line != b->line)
            return a->line < b->line;
        if (a->startInches != b->startInches)
            return a->startInches < b->startInches;
        return a < b;
    };
    if (!std::is_sorted(sorted.begin(), sorted.end(), before))
        std::sort(sorted.begin(), sorted.end(), before);
}

int Page::lastLine() const
{
    int last = 0;
    for (const Item& item : items_)
        last = std::max(last, item.line);
    return last;
}

} // namespace matrix
