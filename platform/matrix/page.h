#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/item.h"

#include <vector>

namespace matrix {

// One page of a job: its items in the order they were placed.
class ERP_MATRIX_EXPORT Page {
public:
    explicit Page(int number = 1) : number_(number) {}

    int number() const { return number_; }
    const std::vector<Item>& items() const { return items_; }
    bool isEmpty() const { return items_.empty(); }
    void add(Item item) { items_.push_back(std::move(item)); }
    // The page emptied to be page `number`, its room for items kept for the next page.
    void restart(int number)
    {
        number_ = number;
        items_.clear();
    }

    // The items as paper shows them: by line, then by start position; placement order breaks ties.
    std::vector<Item> itemsByPosition() const;
    // The same order without copying the items; the pointers last while the page is unchanged.
    std::vector<const Item*> positionOrder() const;
    // The same order into `sorted`, its earlier contents dropped and its capacity kept.
    void positionOrder(std::vector<const Item*>& sorted) const;
    // The last line that holds an item, 0 for an empty page.
    int lastLine() const;

private:
    int number_;
    std::vector<Item> items_;
};

} // namespace matrix
