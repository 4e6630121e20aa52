#include "platform/data/dialect/sqlite_fixed_decode.h"

#include "platform/data/dialect/expression_spans.h"

namespace data::dialect {
namespace {

// What SQLite does to read an operand of DECODE. Inert: it reads a literal, NULL, a bind
// parameter, a column or NVL of those, which never fails nor changes anything, so that reading it
// always (as a function's argument) or only when chosen (as a CASE result) is all one. Fixed: inert
// without a column, the same for every row of one run of the statement.
enum class Operand { Other, Inert, Fixed };

Operand operandKind(const Nodes& expression);

Operand nvlKind(const Node& arguments)
{
    const std::vector<Nodes> args = SyntaxTree::splitCommas(arguments.children);
    if (args.size() != 2) return Operand::Other;
    const Operand first = operandKind(args[0]), second = operandKind(args[1]);
    if (first == Operand::Other || second == Operand::Other) return Operand::Other;
    return first == Operand::Fixed && second == Operand::Fixed ? Operand::Fixed : Operand::Inert;
}

Operand singleKind(const Node& n)
{
    if (n.isKind(Token::Kind::Number) || n.isKind(Token::Kind::String) || n.isKind(Token::Kind::Parameter)
        || n.isWord("NULL"))
        return Operand::Fixed;
    if ((n.kind == Node::Kind::Name && n.parts.size() == 2) || n.isKind(Token::Kind::Quoted)
        || (n.isKind(Token::Kind::Word) && !isSqlKeyword(n)))
        return Operand::Inert;
    if (n.isGroup() && n.closed) return operandKind(n.children);  // (x), or a call made by call()
    return Operand::Other;
}

Operand operandKind(const Nodes& expression)
{
    Nodes e;
    for (const Node& n : expression)
        if (n.significant()) e.push_back(n);
    if (e.size() == 1) return singleKind(e.front());
    if (e.size() == 2 && (e[0].isSymbol("-") || e[0].isSymbol("+")) && e[1].isKind(Token::Kind::Number))
        return Operand::Fixed;
    if (e.size() == 2 && e[0].isWord("ORA_NVL") && e[1].isGroup() && e[1].closed) return nvlKind(e[1]);
    return Operand::Other;
}

// The operand and search values fixed, the results inert.
bool isFixed(const std::vector<Nodes>& args)
{
    const size_t pairs = (args.size() - 1) / 2;
    for (size_t k = 0; k < args.size(); ++k) {
        const bool search = k == 0 || (k % 2 == 1 && k < 2 * pairs);
        const Operand kind = operandKind(args[k]);
        if (search ? kind != Operand::Fixed : kind == Operand::Other) return false;
    }
    return true;
}

Nodes asCase(const std::vector<Nodes>& args)
{
    const size_t pairs = (args.size() - 1) / 2;
    std::vector<Nodes> choice{SyntaxTree::trimmed(args[0])};
    for (size_t k = 0; k < pairs; ++k) choice.push_back(SyntaxTree::trimmed(args[2 * k + 1]));
    Nodes out{Node::word(QStringLiteral("CASE")), Node::space(),
              SyntaxTree::call(QStringLiteral("ORA_DECODE_INDEX"), SyntaxTree::joinCommas(choice))};
    auto add = [&](const char* word, const Nodes& value) {
        out.insert(out.end(), {Node::space(), Node::word(QString::fromLatin1(word)), Node::space()});
        const Nodes v = SyntaxTree::trimmed(value);
        out.insert(out.end(), v.begin(), v.end());
    };
    for (size_t k = 0; k < pairs; ++k) {
        add("WHEN", {Node::leaf(Token::Kind::Number, QString::number(k + 1))});
        add("THEN", args[2 * k + 2]);
    }
    if (args.size() % 2 == 0) add("ELSE", args.back());
    out.insert(out.end(), {Node::space(), Node::word(QStringLiteral("END"))});
    return out;
}

} // namespace

void SqliteFixedDecode::rewrite(Nodes& list)
{
    for (Node& n : list)
        if (n.isGroup()) rewrite(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isWord("ORA_DECODE")) continue;
        const int g = SyntaxTree::nextSignificant(list, i + 1);
        if (g < 0 || !list[g].isGroup() || !list[g].closed) continue;
        const std::vector<Nodes> args = SyntaxTree::splitCommas(list[g].children);
        if (args.size() < 3 || args.size() > 127 || !isFixed(args)) continue;
        SyntaxTree::collapse(list, i, g, Node::group(asCase(args)));
        i = g;
    }
}

} // namespace data::dialect
