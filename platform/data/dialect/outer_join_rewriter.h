#pragma once

#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

// Oracle's old outer join, `FROM A, B WHERE A.X = B.Y(+) AND B.Z(+) = 1`, as the LEFT JOIN it
// means: `FROM A LEFT JOIN B ON (A.X = B.Y) AND (B.Z = 1)`. The conditions that mark a table
// with (+) move into its ON clause; the other conditions stay in WHERE, so they still filter the
// rows the join completed with nulls, as in Oracle. Shapes it cannot turn into the same query
// (an OR, a column without its table, a FROM holding JOIN clauses, SELECT * when tables would
// change places) are refused by name.
class OuterJoinRewriter {
public:
    // Rewrites every query block of the statement in place; throws data::DatabaseError.
    static void rewrite(Nodes& statement);
};

} // namespace data::dialect
