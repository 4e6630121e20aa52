#pragma once

#include "platform/data/dialect/syntax_tree.h"

#include <QSet>

namespace data::dialect {

// Finding one's way in a query block's node list, for the rewrites that restructure a block.
class QueryBlock {
public:
    // A parenthesised sub-query (SELECT ... or WITH ...).
    static bool isQuery(const Node& n);
    // Index of the first top-level word of `words` from `from` on (GROUP and ORDER only as
    // GROUP BY and ORDER BY), or the list's size.
    static int find(const Nodes& list, int from, const QSet<QString>& words);
    // A condition split at its top-level ANDs (the AND of BETWEEN ... AND stays); `hasOr` tells
    // whether an OR joins conditions at the top level.
    static std::vector<Nodes> conjuncts(const Nodes& condition, bool& hasOr);
};

} // namespace data::dialect
