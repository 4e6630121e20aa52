#pragma once

#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

// || binds as + and - do, left to right: 5 - 2 || 'x' is '3x' and 'a' || 1 + 2 adds to 'a1'. A
// chain that mixes them is grouped so, each run of one kind in parentheses; a joined text that
// is then added to is read as a number (TO_NUMBER), as Oracle converts it.
class MixedChains {
public:
    static void group(Nodes& list);
};

} // namespace data::dialect
