#pragma once

#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

class TypeScope;
struct PrimarySpan;

// Comparisons typed as Oracle types them, on SQLite: a literal or bound value compared with a
// date or a number converts to that type, text compared with a number is read as a number;
// likewise for BETWEEN, IN, NVL's second argument and TO_CHAR of a date without a format.
class SqliteComparisons {
public:
    explicit SqliteComparisons(const TypeScope& scope);

    void convert(Nodes& list) const;

private:
    void convertOperand(Node& operand, SchemaCatalog::Type type) const;
    void convertAt(Nodes& list, int op) const;
    void convertBetween(Nodes& list, int at) const;
    void convertIn(Nodes& list, int at) const;
    static void readAsNumber(Nodes& list, const PrimarySpan& span);
    void convertDateText(Nodes& list, int at) const;
    void convertNvl(Nodes& list, int at) const;

    const TypeScope& scope_;
};

} // namespace data::dialect
