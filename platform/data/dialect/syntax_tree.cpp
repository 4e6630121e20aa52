/*
 * Turns a flat token list into nested nodes, turns nodes back into text, and gives rewrites
 * helpers that work on one level of a node list. A recursive pass takes each parenthesised stretch
 * into a group's children, so searches and comma splits on the outer list don't see inside it.
 * Rendering walks the same nodes and puts back the parentheses and dots that the tree doesn't
 * store as tokens.
 */
#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {
namespace {

bool isNamePart(const Token& t) { return t.kind == Token::Kind::Word || t.kind == Token::Kind::Quoted; }

// Joins Word/Quoted '.' Word/Quoted ... into one Name node (no blanks inside, as SQL is written).
Nodes joinNames(const Tokens& tokens, size_t& i, bool nested, bool& closed)
{
    // `i` is shared by all recursion levels: a nested call leaves it just past its ")", where the
    // caller goes on. `closed` stays false when the tokens run out first, so "(a" renders without
    // an added ")".
    closed = false;
    Nodes out;
    while (i < tokens.size()) {
        const Token& t = tokens[i];
        if (t.isSymbol("(")) {
            ++i;
            bool innerClosed = false;
            Node g = Node::group(joinNames(tokens, i, true, innerClosed));
            g.closed = innerClosed;
            out.push_back(std::move(g));
            continue;
        }
        // Only a nested call consumes ")". At the top level a stray one falls through and is kept
        // as a leaf.
        if (t.isSymbol(")") && nested) {
            ++i;
            closed = true;
            return out;
        }
        // The dot and the next name must follow directly: "A . B" and "T.*" stay separate leaves.
        if (isNamePart(t) && i + 2 < tokens.size() && tokens[i + 1].isSymbol(".") && isNamePart(tokens[i + 2])) {
            Node name{Node::Kind::Name, {}, {}, true, {t.text}};
            i += 1;
            // For A.B.C, `i` stands on the first dot here, and each turn takes a dot and a name.
            while (i + 1 < tokens.size() && tokens[i].isSymbol(".") && isNamePart(tokens[i + 1])) {
                name.parts << tokens[i + 1].text;
                i += 2;
            }
            out.push_back(std::move(name));
            continue;
        }
        out.push_back(Node{Node::Kind::Leaf, t, {}, true, {}});
        ++i;
    }
    return out;
}

QString renderPart(const QString& part)
{
    // A quoted part keeps its case, since capitals could make it name something else.
    return part.startsWith(u'"') ? part : part.toUpper();
}

} // namespace

Nodes SyntaxTree::build(const Tokens& tokens)
{
    size_t i = 0;
    Nodes out;
    while (i < tokens.size()) {
        bool closed = false;
        Nodes part = joinNames(tokens, i, false, closed);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

QString SyntaxTree::render(const Node& n)
{
    switch (n.kind) {
    case Node::Kind::Group:
        return u'(' + render(n.children) + (n.closed ? QStringLiteral(")") : QString());
    case Node::Kind::Name: {
        QStringList parts;
        for (const QString& p : n.parts) parts << renderPart(p);
        return parts.join(u'.');
    }
    case Node::Kind::Leaf:
        return n.token.kind == Token::Kind::Word ? n.token.text.toUpper() : n.token.text;
    }
    return {};
}

QString SyntaxTree::render(const Nodes& nodes)
{
    QString out;
    for (const Node& n : nodes) out += render(n);
    return out;
}

int SyntaxTree::nextSignificant(const Nodes& nodes, int from)
{
    // `from` itself is tested, and a value outside the list is allowed, so callers can pass i + 1
    // or i - 1 unchecked.
    for (int i = std::max(from, 0); i < int(nodes.size()); ++i)
        if (nodes[i].significant()) return i;
    return -1;
}

int SyntaxTree::prevSignificant(const Nodes& nodes, int from)
{
    for (int i = std::min(from, int(nodes.size()) - 1); i >= 0; --i)
        if (nodes[i].significant()) return i;
    return -1;
}

std::vector<Nodes> SyntaxTree::splitCommas(const Nodes& nodes)
{
    // Starting with one piece means an empty list gives one empty piece, and "a,,b" gives three.
    std::vector<Nodes> pieces(1);
    for (const Node& n : nodes) {
        if (n.isSymbol(",")) pieces.emplace_back();
        else pieces.back().push_back(n);
    }
    return pieces;
}

Nodes SyntaxTree::joinCommas(const std::vector<Nodes>& pieces)
{
    Nodes out;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out.push_back(Node::symbol(QStringLiteral(",")));
        out.insert(out.end(), pieces[i].begin(), pieces[i].end());
    }
    return out;
}

Nodes SyntaxTree::trimmed(const Nodes& nodes)
{
    int b = nextSignificant(nodes, 0);
    // Past this check a significant node exists, so `e` can't be -1 or less than `b`.
    if (b < 0) return {};
    int e = prevSignificant(nodes, int(nodes.size()) - 1);
    return Nodes(nodes.begin() + b, nodes.begin() + e + 1);
}

Node SyntaxTree::call(const QString& function, Nodes arguments)
{
    return Node::group({Node::word(function), Node::group(std::move(arguments))});
}

void SyntaxTree::collapse(Nodes& list, int begin, int end, Node node)
{
    // The list keeps its length. The blanks render as nothing and are skipped by the
    // significant-node searches. `begin` and `end` must be valid indices.
    list[begin] = std::move(node);
    for (int k = begin + 1; k <= end; ++k) list[k] = Node::leaf(Token::Kind::Space, QString());
}

} // namespace data::dialect
