#include "platform/data/dialect/postgres_comparisons.h"

#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/function_catalog.h"
#include "platform/data/dialect/postgres_nodes.h"
#include "platform/data/dialect/postgres_types.h"
#include "platform/data/dialect/type_scope.h"
#include "platform/error/oracle_error.h"

#include <QSet>

#include <algorithm>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;
using namespace pgnodes;

bool isComparison(const Node& n)
{
    static const QSet<QString> comparisons = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    return n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Symbol && comparisons.contains(n.token.text);
}

// The primary before BETWEEN or IN at `at`, past a NOT.
PrimarySpan subjectBefore(const Nodes& list, int at)
{
    int subject = SyntaxTree::prevSignificant(list, at - 1);
    if (subject >= 0 && list[subject].isWord("NOT")) subject = SyntaxTree::prevSignificant(list, subject - 1);
    return primaryBackward(list, subject);
}

} // namespace

PostgresComparisons::PostgresComparisons(const PostgresTypes& types) : types_(types) {}

// Text that meets a number in a comparison, BETWEEN or IN is read as a number, as Oracle reads
// it: by the session's decimal character (pg_temp.ora_to_number), ORA-01722 for text that is
// none. PostgreSQL would refuse a text column against a number, and read '12,5' as no number.
// A text literal without a comma reads the same either way and is left to the server.
void PostgresComparisons::readTextAsNumbers(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) readTextAsNumbers(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        const Node& n = list[i];
        if (isComparison(n)) readComparedText(list, i);
        else if (n.isWord("BETWEEN")) readRangeText(list, i);
        else if (n.isWord("IN")) readListText(list, i);
    }
}

void PostgresComparisons::readComparedText(Nodes& list, int at) const
{
    const PrimarySpan left = primaryBackward(list, at - 1);
    const PrimarySpan right = primaryForward(list, at + 1);
    if (!left.valid() || !right.valid()) return;
    if (types_.literalOrColumnType(right.nodes(list)) == Type::Number) readAsNumber(list, left);
    else if (types_.literalOrColumnType(left.nodes(list)) == Type::Number) readAsNumber(list, right);
}

// subject BETWEEN low AND high.
void PostgresComparisons::readRangeText(Nodes& list, int at) const
{
    const PrimarySpan left = subjectBefore(list, at);
    if (!left.valid()) return;
    const PrimarySpan low = primaryForward(list, at + 1);
    const int andAt = low.valid() ? SyntaxTree::nextSignificant(list, low.end + 1) : -1;
    if (andAt < 0 || !list[andAt].isWord("AND")) return;
    const PrimarySpan high = primaryForward(list, andAt + 1);
    if (!high.valid()) return;
    readAgainst(list, left, list, {low, high});
}

// subject IN (item, ...).
void PostgresComparisons::readListText(Nodes& list, int at) const
{
    const PrimarySpan left = subjectBefore(list, at);
    if (!left.valid()) return;
    const int group = SyntaxTree::nextSignificant(list, at + 1);
    if (group < 0 || !list[group].isGroup()) return;
    Nodes& items = list[group].children;
    std::vector<PrimarySpan> others;
    for (int k = SyntaxTree::nextSignificant(items, 0); k >= 0;) {
        const PrimarySpan item = primaryForward(items, k);
        if (!item.valid()) break;
        others.push_back(item);
        const int comma = SyntaxTree::nextSignificant(items, item.end + 1);
        if (comma < 0 || !items[comma].isSymbol(",")) break;
        k = SyntaxTree::nextSignificant(items, comma + 1);
    }
    readAgainst(list, left, items, others);
}

// A number subject reads the text among `others` (spans of `items`) as numbers; a subject that
// meets only numbers is read as one.
void PostgresComparisons::readAgainst(Nodes& list, const PrimarySpan& subject, Nodes& items,
                                      const std::vector<PrimarySpan>& others) const
{
    const bool subjectIsNumber = types_.literalOrColumnType(subject.nodes(list)) == Type::Number;
    const bool othersAreNumbers = !others.empty() && std::all_of(others.begin(), others.end(), [&](const PrimarySpan& o) {
        return types_.literalOrColumnType(o.nodes(items)) == Type::Number;
    });
    if (subjectIsNumber)  // from the last, so that earlier spans keep their places
        for (auto o = others.rbegin(); o != others.rend(); ++o) readAsNumber(items, *o);
    else if (othersAreNumbers)
        readAsNumber(list, subject);
}

// One operand read as a number when it is text: a text literal with a comma, or text the catalog
// types (a column, a text function). It stays where it is: one node takes the span's place.
void PostgresComparisons::readAsNumber(Nodes& list, const PrimarySpan& span) const
{
    const Nodes operand = SyntaxTree::trimmed(span.nodes(list));
    const bool literal = operand.size() == 1 && operand.front().isKind(Token::Kind::String);
    if (literal ? !operand.front().token.text.contains(u',')
                : types_.literalOrColumnType(operand) != Type::Text || !standsAlone(list, span))
        return;
    Node converted = SyntaxTree::call(QStringLiteral("pg_temp.ora_to_number"), {cast(operand, "TEXT")});
    blank(list, span.begin, span.end);
    list[span.begin] = std::move(converted);
}

// routine(...) = 1: a routine's result is VARCHAR2, and compared with a number or a date it
// converts to the other side's type, as Oracle converts text compared with a number.
// Compared with text or with something of no known type it stays text.
void PostgresComparisons::typeRoutineComparisons(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) typeRoutineComparisons(n.children);
    const auto isRoutine = [](const Nodes& t) {
        return t.size() == 2 && t.front().isKind(Token::Kind::Word)
            && t.front().token.text.startsWith(QLatin1String("pg_temp."), Qt::CaseInsensitive) && t.back().isGroup();
    };
    for (int i = 0; i < int(list.size()); ++i) {
        if (!isComparison(list[i])) continue;
        const PrimarySpan left = primaryBackward(list, i - 1);
        const PrimarySpan right = primaryForward(list, i + 1);
        if (!left.valid() || !right.valid()) continue;
        for (const auto& [routine, other] : {std::pair{left, right}, std::pair{right, left}}) {
            const Nodes r = SyntaxTree::trimmed(routine.nodes(list));
            if (!isRoutine(r) || isRoutine(SyntaxTree::trimmed(other.nodes(list)))) continue;
            const Type type = types_.literalOrColumnType(other.nodes(list));
            if (type != Type::Number && type != Type::Date) continue;
            Node typed = cast(r, type == Type::Number ? "NUMERIC" : "TIMESTAMP(0)");
            blank(list, routine.begin, routine.end);
            list[routine.begin] = std::move(typed);
            break;
        }
    }
}

} // namespace data::dialect
