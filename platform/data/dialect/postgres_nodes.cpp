/*
 * Builds small pieces of syntax tree and tests the shape of operands for passes that edit a node
 * list in place. A pass typically composes its replacement with parsed or cast, blanks the old
 * span, and then stores the replacement in the span's first slot; blanking has to come first,
 * since it clears that slot too.
 */
#include "platform/data/dialect/postgres_nodes.h"

#include "platform/data/dialect/tokenizer.h"

namespace data::dialect::pgnodes {

Nodes parsed(const QString& text) { return SyntaxTree::build(Tokenizer::tokenize(text)); }

Node emptyText() { return Node::symbol(QStringLiteral("''")); }

Node cast(Nodes value, const char* type)
{
    value.insert(value.end(), {Node::space(), Node::word(QStringLiteral("AS")), Node::space(),
                               Node::symbol(QLatin1String(type))});
    // The outer group makes the whole cast a single node, so it fits into one slot of a list.
    return Node::group({Node::word(QStringLiteral("CAST")), Node::group(std::move(value))});
}

void blank(Nodes& list, int begin, int end)
{
    // Both ends are included, and the list keeps its length, so indexes a caller already holds
    // stay valid.
    for (int k = begin; k <= end; ++k) list[k] = Node::leaf(Token::Kind::Space, QString());
}

Nodes joined(const std::vector<Nodes>& arguments)
{
    Nodes out;
    for (const Nodes& a : arguments) {
        if (!out.empty()) out.insert(out.end(), {Node::symbol(QStringLiteral(",")), Node::space()});
        out.insert(out.end(), a.begin(), a.end());
    }
    return out;
}

std::vector<Nodes> argumentsOf(const Nodes& group)
{
    std::vector<Nodes> args = SyntaxTree::splitCommas(group);
    for (Nodes& a : args) a = SyntaxTree::trimmed(a);
    return args;
}

bool isNullWord(const Nodes& operand)
{
    // Trims for itself, unlike the literal tests below, where a surrounding space node would make
    // the size differ from 1.
    const Nodes t = SyntaxTree::trimmed(operand);
    return t.size() == 1 && t.front().isWord("NULL");
}

bool isTextLiteral(const Nodes& t)
{
    return t.size() == 1 && t.front().isKind(Token::Kind::String);
}

bool isLiteralOrParameter(const Nodes& t)
{
    return t.size() == 1 && (t.front().isKind(Token::Kind::String) || t.front().isKind(Token::Kind::Parameter));
}

bool isLiteral(const Nodes& t)
{
    return t.size() == 1
        && (t.front().isKind(Token::Kind::String) || t.front().isKind(Token::Kind::Number) || t.front().isWord("NULL"));
}

} // namespace data::dialect::pgnodes
