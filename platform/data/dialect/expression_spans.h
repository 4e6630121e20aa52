#pragma once

#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

// Where an expression starts and ends among the nodes of a statement, which every pass needs
// before it rewrites one: the primary at a node, the || chain from an operator, the term that
// binds by * and /.

// A reserved word of the SQL the dialect reads (SELECT, FROM, AND, ...), never a name.
bool isSqlKeyword(const Node& n);
// A name: a dotted one, or a word or quoted name that is no keyword.
bool isNameLike(const Node& n);
// The nodes are one text literal, as written in the statement (blanks around it aside).
bool isOneLiteral(const Nodes& nodes);
// The catalogue's name for a part of a name: a quoted one as written, an unquoted one in capitals.
QString unquotedName(const QString& part);

// Extent of the primary expression that starts (or ends) at a significant node: a literal, a
// name, a function call with its arguments, a parenthesised group or CASE ... END.
struct PrimarySpan {
    int begin = -1;
    int end = -1;  // inclusive
    bool valid() const { return begin >= 0; }
    Nodes nodes(const Nodes& list) const { return Nodes(list.begin() + begin, list.begin() + end + 1); }
};
PrimarySpan primaryForward(const Nodes& list, int start);
PrimarySpan primaryBackward(const Nodes& list, int last);

// The operands of the || chain whose first || is at `at`, and the extent of the whole chain from
// its first operand to its last (not valid() when an operand is missing). Each writer then
// writes the chain in its engine's terms.
struct ConcatenationChain {
    int begin = -1;
    int end = -1;  // inclusive
    std::vector<Nodes> operands;
    bool valid() const { return begin >= 0; }
};
ConcatenationChain concatenationAt(const Nodes& list, int at);

// The span is a whole operand of the comparison around it: no || or arithmetic joins it to a
// neighbour (a || b = 1 compares the joined text, not b).
bool standsAlone(const Nodes& list, const PrimarySpan& span);

// The operator at `at` (+ - * /) stands between two operands, not before one as a sign.
bool isBinaryAt(const Nodes& list, int at);
// First node of the term (primaries joined by * and /, with their signs) that ends at `last`;
// -1 when an operand is missing.
int termBegin(const Nodes& list, int last);
// Last node of the term that starts after `from`; -1 when an operand is missing.
int termEnd(const Nodes& list, int from);

} // namespace data::dialect
