#pragma once

#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

class PostgresTypes;
struct PrimarySpan;

// Comparisons typed as Oracle types them, on PostgreSQL: a routine's text result compared with a
// number or a date takes the other side's type, and text compared with a number is read as a
// number by the session's decimal character.
class PostgresComparisons {
public:
    explicit PostgresComparisons(const PostgresTypes& types);

    void typeRoutineComparisons(Nodes& list) const;
    void readTextAsNumbers(Nodes& list) const;

private:
    void readComparedText(Nodes& list, int at) const;
    void readRangeText(Nodes& list, int at) const;
    void readListText(Nodes& list, int at) const;
    void readAgainst(Nodes& list, const PrimarySpan& subject, Nodes& items, const std::vector<PrimarySpan>& others) const;
    void readAsNumber(Nodes& list, const PrimarySpan& span) const;

    const PostgresTypes& types_;
};

} // namespace data::dialect
