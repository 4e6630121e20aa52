#pragma once

#include "platform/data/dialect/syntax_tree.h"

#include <QString>

namespace data::dialect::pgnodes {

// The pieces of syntax the PostgreSQL writer and its passes build and recognise.

// The nodes of a text written by the writer itself.
Nodes parsed(const QString& text);
// An empty text the rewrite itself writes: a symbol, so that the pass turning Oracle's '' into
// NULL leaves it alone.
Node emptyText();
// CAST(value AS type), the type as a symbol so that CAST's own rewrite leaves it alone.
Node cast(Nodes value, const char* type);
// Empty blanks in place of list[begin..end], so that no later node moves.
void blank(Nodes& list, int begin, int end);
// Arguments joined by commas again.
Nodes joined(const std::vector<Nodes>& arguments);
// The trimmed arguments of a call.
std::vector<Nodes> argumentsOf(const Nodes& group);

bool isNullWord(const Nodes& operand);
// Of trimmed nodes: a text literal; a text literal or a bound value; a literal or NULL.
bool isTextLiteral(const Nodes& t);
bool isLiteralOrParameter(const Nodes& t);
bool isLiteral(const Nodes& t);

} // namespace data::dialect::pgnodes
