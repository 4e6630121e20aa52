#pragma once

#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

class PostgresTypes;

// The operators PostgreSQL reads otherwise than Oracle: date ± days and date − date, || (a null
// operand is empty text, an empty result null), integer division, and products beyond what
// Oracle's NUMBER holds.
class PostgresOperators {
public:
    explicit PostgresOperators(const PostgresTypes& types);

    // Date arithmetic, then || chains.
    void rewrite(Nodes& statement) const;
    // Decimal division, then products held to Oracle's range (after the functions are written).
    void rewriteQuotients(Nodes& statement) const;

private:
    void rewriteDateArithmetic(Nodes& list) const;
    void rewriteConcatenation(Nodes& list) const;
    void rewriteDivision(Nodes& list) const;
    void checkProducts(Nodes& list) const;

    const PostgresTypes& types_;
};

} // namespace data::dialect
