#pragma once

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
};

} // namespace data::dialect
