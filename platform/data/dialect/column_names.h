#pragma once

#include "platform/data/dialect/syntax_tree.h"

#include <QString>

#include <vector>

namespace data::dialect {

// Result column names as Oracle gives them. An unaliased select item that is not a plain column
// is named by its text as written, in capitals and without blanks (SYSDATE, NVL(A,0)), where
// SQLite would name it by the rewritten text ((ORA_SYSDATE()), ORA_NVL(A,0)). The names are read
// before the rewrite and written as aliases after it, into the outermost select (the first select
// of a compound, whose names the result takes) and into the sub-selects of its FROM clause, whose
// names a `SELECT *` shows.
class ColumnNames {
public:
    // Reads the names from a statement as written.
    static ColumnNames read(const Nodes& statement);
    // Aliases every named item of the same statement, rewritten, that is no longer a plain column.
    void apply(Nodes& statement) const;

    // Oracle's name for an unaliased expression: its text in capitals without blanks or comments.
    static QString oracleName(const Nodes& expression);

private:
    struct Block {
        std::vector<QString> names;  // per select item; empty when it has an alias or is a '*'
        std::vector<Block> derived;  // the sub-selects of the FROM clause, in order
    };
    static Block readBlock(const Nodes& list);
    static void applyBlock(const Block& block, Nodes& list);

    Block top_;
};

} // namespace data::dialect
