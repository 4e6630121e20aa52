/*
 * Measures operands in a flat list of SQL nodes: a primary read forwards or backwards from a
 * position, a whole || chain, or a product term. The primary readers are the base, and the chain
 * and term functions step from operator to operator by calling them. Extents are inclusive indexes
 * into the caller's list, so they hold only until nodes are inserted or removed. The list is never
 * changed here, and a missing operand gives an invalid span or -1, which callers must test before
 * indexing.
 */
#include "platform/data/dialect/expression_spans.h"

#include <QSet>

namespace data::dialect {
namespace {

// Words that cannot be a name. Lookup is by upper-cased text, so entries must be upper case. DATE
// and TIMESTAMP are left out because they can also be plain names; the primary readers treat them
// as literals only beside a string.
const QSet<QString>& keywords()
{
    static const QSet<QString> set = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "ON", "JOIN", "INNER", "LEFT",
        "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "AS", "THEN", "ELSE", "WHEN", "BY", "VALUES", "SET",
        "HAVING", "BETWEEN", "LIKE", "IS", "CASE", "END", "ALL", "ANY", "SOME", "UNION", "INTERSECT",
        "MINUS", "EXCEPT", "GROUP", "ORDER", "INTO", "UPDATE", "DELETE", "INSERT", "DISTINCT", "USING",
        "WITH", "OVER", "PARTITION", "NULL", "ASC", "DESC", "NULLS", "FIRST", "LAST", "ESCAPE", "PRIOR",
        "CONNECT", "START", "FOR", "LIMIT", "OFFSET", "RETURNING", "WITHIN", "TABLE", "INDEX", "CREATE",
        "DROP", "ALTER", "DEFAULT", "PRIMARY", "KEY", "UNIQUE", "CHECK", "REFERENCES", "CONSTRAINT"};
    return set;
}

// `end` must be at an END: it raises the depth to 1, each nested END adds one and each CASE takes
// one off, so the inner pair of CASE a CASE b END END is skipped.
int matchingCase(const Nodes& list, int end)
{
    int depth = 0;
    for (int i = end; i >= 0; --i) {
        if (list[i].isWord("END")) ++depth;
        else if (list[i].isWord("CASE") && --depth == 0) return i;
    }
    return -1;
}

// The mirror of matchingCase: `start` must be at a CASE, and -1 means that its END is missing.
int matchingEnd(const Nodes& list, int start)
{
    int depth = 0;
    for (int i = start; i < int(list.size()); ++i) {
        if (list[i].isWord("CASE")) ++depth;
        else if (list[i].isWord("END") && --depth == 0) return i;
    }
    return -1;
}

// The word of a typed literal: DATE '...', TIMESTAMP '...'.
bool isTypedLiteralWord(const Node& n)
{
    return n.isWord("DATE") || n.isWord("TIMESTAMP");
}

// True when the node can end an operand, so that a following + - / is a binary operator.
bool endsOperand(const Node& n)
{
    if (n.kind != Node::Kind::Leaf) return true;
    switch (n.token.kind) {
    case Token::Kind::Number:
    case Token::Kind::String:
    case Token::Kind::Quoted:
    case Token::Kind::Parameter:
        return true;
    case Token::Kind::Word:
        // NULL and END are keywords that still close a value, so the minus in CASE ... END - 1 is
        // binary.
        return !isSqlKeyword(n) || n.isWord("NULL") || n.isWord("END");
    default:
        return false;
    }
}

bool isSymbolNode(const Node& n)
{
    return n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Symbol;
}

// f(...) OVER (...) ending at the window group `e`, whose OVER is at `over`.
PrimarySpan analyticBackward(const Nodes& list, int over, int e)
{
    const int args = SyntaxTree::prevSignificant(list, over - 1);
    const int name = args >= 0 && list[args].isGroup() ? SyntaxTree::prevSignificant(list, args - 1) : -1;
    return name >= 0 && isNameLike(list[name]) ? PrimarySpan{name, e} : PrimarySpan{};
}

} // namespace

// Quoted tokens never match, so "ORDER" in double quotes remains a name.
bool isSqlKeyword(const Node& n)
{
    return n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Word && keywords().contains(n.token.upper());
}

bool isNameLike(const Node& n)
{
    return n.kind == Node::Kind::Name
        || (n.kind == Node::Kind::Leaf && (n.token.kind == Token::Kind::Word || n.token.kind == Token::Kind::Quoted)
            && !isSqlKeyword(n));
}

// A typed literal such as DATE '2024-03-05' is two nodes and gives false.
bool isOneLiteral(const Nodes& nodes)
{
    const Nodes t = SyntaxTree::trimmed(nodes);
    return t.size() == 1 && t.front().isKind(Token::Kind::String);
}

// Gives the form in which names compare: emp becomes EMP, while a quoted name keeps its case and
// "a""b" becomes a"b.
QString unquotedName(const QString& part)
{
    if (part.startsWith(u'"')) return part.mid(1, part.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return part.toUpper();
}

bool standsAlone(const Nodes& list, const PrimarySpan& span)
{
    const auto joins = [&](int at) {
        return at >= 0 && at < int(list.size())
            && (list[at].isSymbol("||") || list[at].isSymbol("+") || list[at].isSymbol("-") || list[at].isSymbol("*")
                || list[at].isSymbol("/"));
    };
    // The span's own sign matters: in x = -5 a span from primaryForward covers the minus and
    // stands alone, but one holding just the 5 has a minus as neighbour and does not.
    return !joins(SyntaxTree::prevSignificant(list, span.begin - 1)) && !joins(SyntaxTree::nextSignificant(list, span.end + 1));
}

PrimarySpan primaryForward(const Nodes& list, int start)
{
    const int begin = SyntaxTree::nextSignificant(list, start);
    int s = begin;
    // Signs in front belong to the primary (a loop: a statement may hold thousands of them).
    while (s >= 0 && (list[s].isSymbol("-") || list[s].isSymbol("+"))) s = SyntaxTree::nextSignificant(list, s + 1);
    if (s < 0) return {};
    const Node& n = list[s];
    // `s` is already past the last sign, so this recursion goes one level deep however many signs
    // there are; the result is widened back to the first one.
    if (s != begin) {
        const PrimarySpan inner = primaryForward(list, s);
        return inner.valid() ? PrimarySpan{begin, inner.end} : PrimarySpan{};
    }
    if (n.isWord("CASE")) {
        int e = matchingEnd(list, s);
        return e < 0 ? PrimarySpan{} : PrimarySpan{s, e};
    }
    // Without a string after it, the word falls through and is read as an ordinary name.
    if (isTypedLiteralWord(n)) {  // DATE '2024-03-05' is one literal
        const int text = SyntaxTree::nextSignificant(list, s + 1);
        if (text >= 0 && list[text].isKind(Token::Kind::String)) return {s, text};
    }
    if (isNameLike(n)) {
        int g = SyntaxTree::nextSignificant(list, s + 1);
        if (g >= 0 && list[g].isGroup()) {
            // An analytic call: f(...) OVER (...) is one primary.
            const int over = SyntaxTree::nextSignificant(list, g + 1);
            const int window = over >= 0 && list[over].isWord("OVER") ? SyntaxTree::nextSignificant(list, over + 1) : -1;
            // When no group follows OVER, the primary ends at the argument list.
            return {s, window >= 0 && list[window].isGroup() ? window : g};
        }
    }
    // Other keywords cannot be a value; NULL can.
    if (isSqlKeyword(n) && !n.isWord("NULL")) return {};
    if (isSymbolNode(n)) return {};
    return {s, s};
}

// Unlike primaryForward, this leaves out signs in front: read backwards, the minus of a - b looks
// like that of -b, and termBegin settles which it is with isBinaryAt.
PrimarySpan primaryBackward(const Nodes& list, int last)
{
    int e = SyntaxTree::prevSignificant(list, last);
    if (e < 0) return {};
    const Node& n = list[e];
    if (n.isWord("END")) {
        int b = matchingCase(list, e);
        return b < 0 ? PrimarySpan{} : PrimarySpan{b, e};
    }
    if (n.isGroup()) {
        int f = SyntaxTree::prevSignificant(list, e - 1);
        if (f >= 0 && list[f].isWord("OVER")) return analyticBackward(list, f, e);
        // IN is a keyword, so in x IN (1, 2) the group is taken alone, while in f(1, 2) the name
        // joins it.
        if (f >= 0 && isNameLike(list[f])) return {f, e};
        return {e, e};
    }
    if (n.isKind(Token::Kind::String)) {
        const int word = SyntaxTree::prevSignificant(list, e - 1);
        if (word >= 0 && isTypedLiteralWord(list[word])) return {word, e};
    }
    if (isSqlKeyword(n) && !n.isWord("NULL")) return {};
    if (isSymbolNode(n)) return {};
    return {e, e};
}

// `at` must be the first || of the chain, since only one operand is read to its left. For a || b
// || c as nodes 0 to 4 and `at` 1, the result runs from 0 to 4 with three operands, each a copy of
// its nodes.
ConcatenationChain concatenationAt(const Nodes& list, int at)
{
    const PrimarySpan first = primaryBackward(list, at - 1);
    if (!first.valid()) return {};
    ConcatenationChain chain{first.begin, first.end, {first.nodes(list)}};
    int op = at;
    while (op >= 0 && list[op].isSymbol("||")) {
        const PrimarySpan next = primaryForward(list, op + 1);
        // A dangling || voids the whole chain, so a caller never sees a partial one.
        if (!next.valid()) return {};
        chain.operands.push_back(next.nodes(list));
        chain.end = next.end;
        op = SyntaxTree::nextSignificant(list, chain.end + 1);
    }
    return chain;
}

// An operator is binary when an operand ends just before it; at the start of the list, or after
// another operator or a comma, a + or - is a sign.
bool isBinaryAt(const Nodes& list, int at)
{
    const int prev = SyntaxTree::prevSignificant(list, at - 1);
    return prev >= 0 && endsOperand(list[prev]);
}

// Walks left from the operand ending at `last` over * and / and over signs. In a + b * -c, nodes 0
// to 5, it starts at c (5), takes the sign (4), crosses * to b (2) and stops at the binary + with
// 2.
int termBegin(const Nodes& list, int last)
{
    PrimarySpan span = primaryBackward(list, last);
    if (!span.valid()) return -1;
    int begin = span.begin;
    for (;;) {
        const int op = SyntaxTree::prevSignificant(list, begin - 1);
        // The binary test keeps a * that has no operand before it, as in SELECT *, from being read
        // as multiplication.
        if (op >= 0 && (list[op].isSymbol("*") || list[op].isSymbol("/")) && isBinaryAt(list, op)) {
            span = primaryBackward(list, op - 1);
            if (!span.valid()) return -1;
            begin = span.begin;
        } else if (op >= 0 && (list[op].isSymbol("-") || list[op].isSymbol("+")) && !isBinaryAt(list, op)) {
            begin = op;  // a sign
        } else {
            return begin;
        }
    }
}

// The counterpart of termBegin; signs need no case here because primaryForward takes them in. For
// b * -c + d, nodes 0 to 5, it returns 3, the index of c.
int termEnd(const Nodes& list, int from)
{
    PrimarySpan span = primaryForward(list, from);
    if (!span.valid()) return -1;
    for (;;) {
        const int op = SyntaxTree::nextSignificant(list, span.end + 1);
        if (op < 0 || !(list[op].isSymbol("*") || list[op].isSymbol("/"))) return span.end;
        const PrimarySpan next = primaryForward(list, op + 1);
        // An operator with nothing after it fails the term instead of ending it early.
        if (!next.valid()) return -1;
        span.end = next.end;
    }
}

} // namespace data::dialect
