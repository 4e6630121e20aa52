#pragma once

#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

// ROWNUM where SQLite can say the same: `WHERE ... AND ROWNUM <= n` (also < and = 1) as a LIMIT
// on a query block that neither sorts, groups nor aggregates (Oracle numbers rows before any of
// those), and ROWNUM elsewhere in such a block as ROW_NUMBER() OVER (), which numbers the rows
// in the order they come, as ROWNUM does. Anything else with ROWNUM is refused by name.
class RownumRewriter {
public:
    // Rewrites every query block of the statement in place; throws data::DatabaseError.
    static void rewrite(Nodes& statement);
};

} // namespace data::dialect
