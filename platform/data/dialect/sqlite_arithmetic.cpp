#include "platform/data/dialect/sqlite_arithmetic.h"

#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/sql_quote.h"
#include "platform/data/dialect/type_scope.h"
#include "platform/error/oracle_error.h"

#include <algorithm>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;

[[noreturn]] void missingExpression(const QString& op)
{
    throw error::OracleError::make(936, error::Kind::Failed, QStringLiteral("missing expression"), QStringLiteral("an operand of ") + op);
}

Node stringLiteral(const QString& text)
{
    return Node::leaf(Token::Kind::String, quoteLiteral(text));
}

// A whole number written as such (7, not 7.0 or 7E0), on which SQLite's operators are exact.
bool isWholeLiteral(const Nodes& term)
{
    const Nodes t = SyntaxTree::trimmed(term);
    return t.size() == 1 && t.front().isKind(Token::Kind::Number)
        && std::all_of(t.front().token.text.begin(), t.front().token.text.end(), [](QChar c) { return c.isDigit(); });
}

bool allWholeLiterals(const std::vector<Nodes>& terms)
{
    for (size_t k = 0; k < terms.size(); k += 2)
        if (!isWholeLiteral(terms[k])) return false;
    return true;
}

bool continuesChain(const Node& n, bool additive)
{
    return additive ? n.isSymbol("+") || n.isSymbol("-") : n.isSymbol("*") || n.isSymbol("/");
}

// The chain of operators of one kind (additive: + and -, else * and /) that starts with the
// operand at `begin` and its first operator at `first`: operand, 'op', operand, ...; `end` is
// where it ends.
std::vector<Nodes> chainAt(const Nodes& list, int begin, int first, bool additive, int& end)
{
    std::vector<Nodes> terms{Nodes(list.begin() + begin, list.begin() + first)};
    for (int op = first;;) {
        const int last = additive ? termEnd(list, op + 1) : primaryForward(list, op + 1).end;
        if (last < 0) missingExpression(list[op].token.text);
        terms.push_back({stringLiteral(list[op].token.text)});
        terms.push_back(Nodes(list.begin() + op + 1, list.begin() + last + 1));
        end = last;
        op = SyntaxTree::nextSignificant(list, last + 1);
        if (op < 0 || !continuesChain(list[op], additive)) return terms;
    }
}

} // namespace

SqliteArithmetic::SqliteArithmetic(const TypeScope& scope) : scope_(scope) {}

Node SqliteArithmetic::chainedCall(const QString& function, const std::vector<Nodes>& arguments, size_t step)
{
    constexpr size_t kMaxArguments = 121;
    std::vector<Nodes> current{arguments.front()};
    for (size_t k = 1; k < arguments.size(); k += step) {
        if (current.size() + step > kMaxArguments)
            current = {{SyntaxTree::call(function, SyntaxTree::joinCommas(current))}};
        for (size_t j = k; j < k + step && j < arguments.size(); ++j) current.push_back(arguments[j]);
    }
    return SyntaxTree::call(function, SyntaxTree::joinCommas(current));
}

void SqliteArithmetic::rewrite(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewrite(n.children);
    rewriteSigns(list);
    rewriteProducts(list);
    rewriteSums(list);
}

// A minus sign before what is not known to be a number (text, a bound value) converts it as
// Oracle does, by the session's decimal character: SQLite's own sign would read '0,5' as 0.
void SqliteArithmetic::rewriteSigns(Nodes& list) const
{
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("-") || isBinaryAt(list, i)) continue;
        const int operand = SyntaxTree::nextSignificant(list, i + 1);
        if (operand < 0 || list[operand].isSymbol("-") || list[operand].isSymbol("+")) continue;
        const PrimarySpan span = primaryForward(list, operand);
        if (!span.valid()) missingExpression(QStringLiteral("-"));
        const Nodes primary(list.begin() + operand, list.begin() + span.end + 1);
        if (scope_.typeOf(SyntaxTree::trimmed(primary)) == Type::Number) continue;
        std::vector<Nodes> terms{{Node::leaf(Token::Kind::Number, QStringLiteral("-1"))}, {stringLiteral(QStringLiteral("*"))}, primary};
        SyntaxTree::collapse(list, i, span.end, chainedCall(QStringLiteral("ORA_TERM"), terms, 2));
    }
}

// Chains of products and quotients (a * b / c), which bind tighter than + and -. Oracle divides
// as decimals and refuses a zero divisor, where SQLite truncates between integers and gives
// null; and Oracle converts text (a literal, a text column, a bound value) by the session's
// decimal character, where SQLite's cast reads '0,5' as 0. Only a chain of products whose
// operands are all known to be numbers keeps SQLite's own operator.
void SqliteArithmetic::rewriteProducts(Nodes& list) const
{
    for (int i = 0; i < int(list.size()); ++i) {
        const bool quotient = list[i].isSymbol("/");
        if (!quotient && !list[i].isSymbol("*")) continue;
        if (!isBinaryAt(list, i)) {
            if (quotient) missingExpression(QStringLiteral("/"));
            continue;  // SELECT *, COUNT(*)
        }
        const int begin = termBegin(list, i - 1);
        if (begin < 0) missingExpression(list[i].token.text);
        const int first = primaryForward(list, begin).end + 1;  // the chain's first operator
        const int firstOp = SyntaxTree::nextSignificant(list, first);
        int end = i;
        const std::vector<Nodes> terms = chainAt(list, begin, firstOp, false, end);
        const bool native = std::none_of(list.begin() + begin, list.begin() + end + 1, [](const Node& n) { return n.isSymbol("/"); })
            && allWholeLiterals(terms);
        if (native) {
            i = end;
            continue;
        }
        SyntaxTree::collapse(list, begin, end, chainedCall(QStringLiteral("ORA_TERM"), terms, 2));
        i = begin;
    }
}

// Date arithmetic: a date plus or minus days is a date, a date minus a date is days; numbers
// add in decimal (0.1 + 0.2 is 0.3) and refuse to overflow. Between whole literals SQLite's
// own operators serve.
void SqliteArithmetic::rewriteSums(Nodes& list) const
{
    for (int i = 0; i < int(list.size()); ++i) {
        if ((!list[i].isSymbol("+") && !list[i].isSymbol("-")) || !isBinaryAt(list, i)) continue;
        const int begin = termBegin(list, i - 1);
        if (begin < 0) missingExpression(list[i].token.text);
        int end = i;
        std::vector<Nodes> terms = chainAt(list, begin, i, true, end);
        if (allWholeLiterals(terms)) {
            i = end;
            continue;
        }
        // Text written in the statement is read as a number, as Oracle reads it: '2024-03-05' + 1
        // is no date but an invalid number.
        for (size_t k = 0; k < terms.size(); k += 2)
            if (isOneLiteral(terms[k])) terms[k] = {SyntaxTree::call(QStringLiteral("ORA_IN_NUMBER"), SyntaxTree::trimmed(terms[k]))};
        SyntaxTree::collapse(list, begin, end, chainedCall(QStringLiteral("ORA_ARITH"), terms, 2));
        i = begin;
    }
}

} // namespace data::dialect
