#pragma once

#include "platform/data/query.h"

// What the library reads of the host's multi-select data grid: its selected-rows bookmark list,
// bookmarks of the query the grid shows, in the grid's own order. The host's grid implements it.
class TDBGrid {
public:
    virtual int SelectedRowsCount() const = 0;
    virtual data::Query::Bookmark SelectedRowsItem(int index) const = 0;

protected:
    ~TDBGrid() = default;
};
