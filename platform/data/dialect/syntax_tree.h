#pragma once

#include "platform/data/dialect/token.h"

#include <QStringList>

#include <vector>

namespace data::dialect {

// A statement as nested parenthesised groups, so that rewrites can find an expression's extent
// (a function call with its arguments, a sub-select) without parsing SQL in full.
struct Node {
    enum class Kind { Leaf, Group, Name };
    Kind kind = Kind::Leaf;
    Token token;                 // Leaf: the token
    std::vector<Node> children;  // Group: what stands between the parentheses
    bool closed = true;          // Group: a closing parenthesis was found
    QStringList parts;           // Name: a dotted name, each part as written

    static Node leaf(Token::Kind kind, const QString& text) { return Node{Kind::Leaf, {kind, text}, {}, true, {}}; }
    static Node word(const QString& text) { return leaf(Token::Kind::Word, text); }
    static Node symbol(const QString& text) { return leaf(Token::Kind::Symbol, text); }
    static Node space() { return leaf(Token::Kind::Space, QStringLiteral(" ")); }
    static Node group(std::vector<Node> children) { return Node{Kind::Group, {}, std::move(children), true, {}}; }

    bool significant() const { return kind != Kind::Leaf || token.significant(); }
    bool isWord(const char* upper) const { return kind == Kind::Leaf && token.isWord(upper); }
    bool isSymbol(const char* s) const { return kind == Kind::Leaf && token.isSymbol(s); }
    bool isGroup() const { return kind == Kind::Group; }
    bool isKind(Token::Kind k) const { return kind == Kind::Leaf && token.kind == k; }
};

using Nodes = std::vector<Node>;

class SyntaxTree {
public:
    // Groups parentheses and joins dotted names (A.B.C) into Name nodes.
    static Nodes build(const Tokens& tokens);
    // SQLite text: unquoted words in capitals, everything else as written.
    static QString render(const Nodes& nodes);
    static QString render(const Node& node);

    // Index of the next / previous significant node, or -1.
    static int nextSignificant(const Nodes& nodes, int from);
    static int prevSignificant(const Nodes& nodes, int from);
    // Splits a list at its top-level commas (the pieces keep their blanks).
    static std::vector<Nodes> splitCommas(const Nodes& nodes);
    static Nodes joinCommas(const std::vector<Nodes>& pieces);
    // Drops blanks and comments at both ends.
    static Nodes trimmed(const Nodes& nodes);

    // One node for the call `function(arguments)`, so that a caller's indices stay valid (the
    // extra parentheses are harmless).
    static Node call(const QString& function, Nodes arguments);
    // Puts `node` in place of list[begin..end]; the rest of the range becomes empty blanks, so
    // that no later node moves (a statement with thousands of operators stays linear to rewrite).
    static void collapse(Nodes& list, int begin, int end, Node node);
};

} // namespace data::dialect
