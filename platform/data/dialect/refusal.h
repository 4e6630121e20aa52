#pragma once

#include "platform/data/dialect/syntax_tree.h"

#include <QString>

namespace data::dialect {

// The constructs the translator will not guess at. Every pass refuses them with the same error:
// "ORA-00900: invalid SQL statement (not supported here: what)", of kind Unsupported, so that a
// caller can tell a refusal from a statement that failed.
class Refusal {
public:
    [[noreturn]] static void notSupported(const QString& what);
    // A construct of another dialect: "ORA-00900: invalid SQL statement (not Oracle SQL: word)".
    [[noreturn]] static void notOracle(const QString& word);
    // Refuses, by name, the constructs left that have no faithful translation: (+) outside the
    // joins it rewrites, CONNECT BY, ROWNUM outside a query, sequences.
    static void refuseUnsupported(const Nodes& list);
};

} // namespace data::dialect
