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
    sorted.reserve(items_.size());
    for (const Item& item : items_)
        sorted.push_back(&item);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Item* a, const Item* b) {
        if (a->line != b->line)
            return a->line < b->line;
        return a->startInches < b->startInches;
    });
    return sorted;
}

int Page::lastLine() const
{
    int last = 0;
    for (const Item& item : items_)
        last = std::max(last, item.line);
    return last;
}

} // namespace matrix
