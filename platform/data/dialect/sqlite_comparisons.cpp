/*
 * Wraps operands of comparisons in ORA_TO_DATE or ORA_TO_NUMBER where the type of the other side
 * calls for it. Nested groups are done first, then each list is scanned from left to right, and a
 * handler finds its operands as spans around the operator or keyword. The types come from the
 * shared TypeScope. The scan looks for the names ORA_TO_CHAR and ORA_NVL, so function names must
 * already have been rewritten for SQLite.
 */
#include "platform/data/dialect/sqlite_comparisons.h"

#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/type_scope.h"

#include <QSet>

#include <algorithm>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;

bool isComparison(const Node& n)
{
    if (n.kind != Node::Kind::Leaf || n.token.kind != Token::Kind::Symbol) return false;
    static const QSet<QString> ops = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    return ops.contains(n.token.text);
}

// An operand that has been wrapped in a call is no longer plain, so convertOperand does not wrap
// it twice.
bool isPlainOperand(const Node& n)
{
    return n.isKind(Token::Kind::String) || n.isKind(Token::Kind::Parameter);
}

// The primary before BETWEEN or IN at `at`, past a NOT.
PrimarySpan subjectBefore(const Nodes& list, int at)
{
    int subject = SyntaxTree::prevSignificant(list, at - 1);
    // In A NOT IN (1, 2) the word before IN is NOT, and the subject A stands before that.
    if (subject >= 0 && list[subject].isWord("NOT")) subject = SyntaxTree::prevSignificant(list, subject - 1);
    return primaryBackward(list, subject);
}

} // namespace

SqliteComparisons::SqliteComparisons(const TypeScope& scope) : scope_(scope) {}

void SqliteComparisons::convertOperand(Node& operand, SchemaCatalog::Type type) const
{
    if (!isPlainOperand(operand)) return;
    // Any other type, text included, leaves the operand as written.
    if (type == Type::Date) operand = SyntaxTree::call(QStringLiteral("ORA_TO_DATE"), {operand});
    else if (type == Type::Number) operand = SyntaxTree::call(QStringLiteral("ORA_TO_NUMBER"), {operand});
}

void SqliteComparisons::convertAt(Nodes& list, int op) const
{
    const PrimarySpan left = primaryBackward(list, op - 1);
    const PrimarySpan right = primaryForward(list, op + 1);
    if (!left.valid() || !right.valid()) return;
    // A plain operand on the left is tried first and takes the type of the right side; the right
    // one is tried only when the left is not plain. With DT a date column, '01/02/2024' = DT
    // becomes ORA_TO_DATE('01/02/2024') = DT.
    if (left.begin == left.end && isPlainOperand(list[left.begin]))
        convertOperand(list[left.begin], scope_.typeOf(right.nodes(list)));
    else if (right.begin == right.end && isPlainOperand(list[right.begin]))
        convertOperand(list[right.begin], scope_.typeOf(left.nodes(list)));
    else if (standsAlone(list, left) && standsAlone(list, right)) {
        // Neither side is plain here, and text against number is the one pair handled: two texts,
        // or a date and a text column, stay as they are.
        const Type leftType = scope_.typeOf(left.nodes(list));
        const Type rightType = scope_.typeOf(right.nodes(list));
        if (leftType == Type::Text && rightType == Type::Number) readAsNumber(list, left);
        else if (rightType == Type::Text && leftType == Type::Number) readAsNumber(list, right);
    }
}

// Text (a column, a function's result) compared with a number is read as a number, as Oracle
// reads it: by the session's decimal character, ORA-01722 for text that is none. SQLite would
// compare the number as text instead ('007' = 7 would be false).
void SqliteComparisons::readAsNumber(Nodes& list, const PrimarySpan& span)
{
    // The call is built before the erase, while the span's positions still hold, and then takes
    // the place of the span's first node. A span of several nodes shortens the list, so positions
    // behind it must not be used afterwards.
    Node converted = SyntaxTree::call(QStringLiteral("ORA_TO_NUMBER"), span.nodes(list));
    list.erase(list.begin() + span.begin + 1, list.begin() + span.end + 1);
    list[span.begin] = std::move(converted);
}

void SqliteComparisons::convertBetween(Nodes& list, int at) const
{
    const PrimarySpan left = subjectBefore(list, at);
    const PrimarySpan low = primaryForward(list, at + 1);
    if (!left.valid() || !low.valid()) return;
    const int andAt = SyntaxTree::nextSignificant(list, low.end + 1);
    // Without the AND that separates the bounds, neither bound is converted.
    if (andAt < 0 || !list[andAt].isWord("AND")) return;
    const PrimarySpan high = primaryForward(list, andAt + 1);
    const Type type = scope_.typeOf(left.nodes(list));
    // A bound of one node is replaced in place, so the positions in left, low and high still hold.
    // The step that may shorten the list, readAsNumber, therefore comes last.
    if (low.begin == low.end) convertOperand(list[low.begin], type);
    if (high.valid() && high.begin == high.end) convertOperand(list[high.begin], type);
    if (type == Type::Text && high.valid() && standsAlone(list, left)
        && (scope_.typeOf(low.nodes(list)) == Type::Number || scope_.typeOf(high.nodes(list)) == Type::Number))
        readAsNumber(list, left);
}

void SqliteComparisons::convertIn(Nodes& list, int at) const
{
    const int group = SyntaxTree::nextSignificant(list, at + 1);
    if (group < 0 || !list[group].isGroup()) return;
    const PrimarySpan left = subjectBefore(list, at);
    if (!left.valid()) return;
    const Type type = scope_.typeOf(left.nodes(list));
    if (type == Type::Text && standsAlone(list, left)) {
        // A text subject is read as a number only when all the items are numbers: CODE IN (7, 8)
        // converts CODE, while CODE IN (7, 'A') stays a comparison of texts.
        const std::vector<Nodes> items = SyntaxTree::splitCommas(list[group].children);
        if (std::all_of(items.begin(), items.end(), [&](const Nodes& item) { return scope_.typeOf(item) == Type::Number; }))
            readAsNumber(list, left);
        return;
    }
    if (type != Type::Date && type != Type::Number) return;
    for (Node& item : list[group].children)
        if (isPlainOperand(item)) convertOperand(item, type);
}

void SqliteComparisons::convertDateText(Nodes& list, int at) const
{
    // TO_CHAR(date) without a format writes the date by the session's format.
    const int group = SyntaxTree::nextSignificant(list, at + 1);
    if (group < 0 || !list[group].isGroup()) return;
    const std::vector<Nodes> args = SyntaxTree::splitCommas(list[group].children);
    // A second argument is a format, and then the call keeps its name. Only the word is replaced,
    // so the argument group behind it serves the new function.
    if (args.size() == 1 && scope_.typeOf(args.front()) == Type::Date) list[at] = Node::word(QStringLiteral("ORA_DATE_TEXT"));
}

// NVL(number, text): the text converts to a number, as Oracle converts NVL's second argument to
// the first one's type whichever is chosen (NVL(1, 'a') is ORA-01722).
void SqliteComparisons::convertNvl(Nodes& list, int at) const
{
    const int group = SyntaxTree::nextSignificant(list, at + 1);
    if (group < 0 || !list[group].isGroup()) return;
    std::vector<Nodes> args = SyntaxTree::splitCommas(list[group].children);
    // Only a number followed by text is touched; NVL of a text and a number stays as written.
    if (args.size() != 2 || scope_.typeOf(args[0]) != Type::Number || scope_.typeOf(args[1]) != Type::Text) return;
    args[1] = {SyntaxTree::call(QStringLiteral("ORA_TO_NUMBER"), SyntaxTree::trimmed(args[1]))};
    list[group].children = SyntaxTree::joinCommas(args);
}

void SqliteComparisons::convert(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) convert(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[i].isWord("ORA_TO_CHAR")) convertDateText(list, i);
        else if (list[i].isWord("ORA_NVL")) convertNvl(list, i);
        else if (isComparison(list[i])) convertAt(list, i);
        else if (list[i].isWord("BETWEEN")) convertBetween(list, i);
        else if (list[i].isWord("IN")) convertIn(list, i);
    }
}

} // namespace data::dialect
