#pragma once

#include "platform/data/dialect/syntax_tree.h"

#include <QString>

namespace data::dialect {

class TypeScope;

// Arithmetic as Oracle does it, on SQLite: decimal, refusing a zero divisor and overflow, text
// read by the session's decimal character, dates plus or minus days. Each chain of operators
// becomes one call of the dialect's (ORA_TERM, ORA_ARITH), evaluated left to right.
class SqliteArithmetic {
public:
    explicit SqliteArithmetic(const TypeScope& scope);

    void rewrite(Nodes& list) const;

    // function(arguments...), where arguments after the first come in groups of `step` (an
    // operator and its operand, or one operand). SQLite takes at most 127 arguments, so a longer
    // list folds into nested calls from the left, which gives the same left-to-right result.
    static Node chainedCall(const QString& function, const std::vector<Nodes>& arguments, size_t step);

private:
    void rewriteSigns(Nodes& list) const;
    void rewriteProducts(Nodes& list) const;
    void rewriteSums(Nodes& list) const;

    const TypeScope& scope_;
};

} // namespace data::dialect
