/*
 * Works out the type of an expression from the tables a statement names. collect() must run first,
 * since it fills the table list and alias map that column lookups read; typeOf() then recurses
 * through groups and calls, down to literals and columns. Whatever cannot be settled comes back as
 * Unknown rather than as an error.
 */
#include "platform/data/dialect/type_scope.h"

#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/function_catalog.h"
#include "platform/data/dialect/name_mapper.h"

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;

} // namespace

TypeScope::TypeScope(const SchemaCatalog& catalog) : catalog_(catalog) {}

// Groups are walked into the same two members, so a subquery's tables and aliases join those of
// the outer statement; an alias used twice keeps the table met last.
void TypeScope::collect(const Nodes& list)
{
    for (int i = 0; i < int(list.size()); ++i) {
        const Node& n = list[i];
        if (n.isGroup()) { collect(n.children); continue; }
        if (!isNameLike(n) || (n.kind == Node::Kind::Name && n.parts.size() > 2)) continue;
        const QString table = NameMapper::tableName(n);
        if (!catalog_.hasTable(table)) continue;
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        if (next >= 0 && list[next].isGroup()) continue;  // a function of the same name
        if (!tables_.contains(table)) tables_ << table;
        aliases_.insert(table, table);
        // The word right after a table is its alias: `emp e` maps E to the table. A keyword there
        // belongs to the statement's syntax and is passed over.
        if (next >= 0 && list[next].kind == Node::Kind::Leaf && list[next].token.kind == Token::Kind::Word
            && !isSqlKeyword(list[next]))
            aliases_.insert(list[next].token.upper(), table);
    }
}

SchemaCatalog::Type TypeScope::columnType(const QString& qualifier, const QString& column) const
{
    // A qualifier that collect() did not record gives Unknown; the other tables are not tried.
    if (!qualifier.isEmpty()) {
        const QString table = aliases_.value(qualifier.toUpper());
        return table.isEmpty() ? Type::Unknown : catalog_.columnType(table, column);
    }
    // Without a qualifier every collected table is asked. Two tables that both hold the column as
    // Number still give Number; Number in one and Text in another gives Unknown.
    Type found = Type::Unknown;
    for (const QString& table : tables_) {
        const Type t = catalog_.columnType(table, column);
        if (t == Type::Unknown) continue;
        if (found != Type::Unknown && found != t) return Type::Unknown;  // ambiguous
        found = t;
    }
    return found;
}

SchemaCatalog::Type TypeScope::typeOf(const Nodes& expression) const
{
    const Nodes e = SyntaxTree::trimmed(expression);
    if (e.empty()) return Type::Unknown;
    const Node& first = e.front();
    if (e.size() == 1) {
        if (first.isKind(Token::Kind::Number)) return Type::Number;
        if (first.isKind(Token::Kind::String)) return Type::Text;
        if (first.kind == Node::Kind::Name && first.parts.size() == 2)
            return columnType(unquotedName(first.parts[0]), unquotedName(first.parts[1]));
        if (isNameLike(first) && first.kind == Node::Kind::Leaf) return columnType({}, unquotedName(first.token.text));
        if (first.isGroup()) return typeOf(first.children);
        return Type::Unknown;
    }
    // A call is a word whose parenthesised list is the last node, so `f(x) + 1` is Unknown here.
    const int g = SyntaxTree::nextSignificant(e, 1);
    if (first.kind == Node::Kind::Leaf && first.token.kind == Token::Kind::Word && g == int(e.size()) - 1
        && e[g].isGroup())
        return callType(first.token.upper(), e[g]);
    return Type::Unknown;
}

// A call as the SQLite writer wrote it: the catalogue's function of that name, or the dialect's
// date and decimal arithmetic.
SchemaCatalog::Type TypeScope::callType(const QString& name, const Node& arguments) const
{
    if (name == "ORA_ARITH") return arithmeticType(arguments);
    // Arguments are typed only when the catalogue asks for one by its zero-based position; a
    // position past the end is Unknown.
    return FunctionCatalog::resultType(FunctionCatalog::written(name), [&](int argument) {
        const std::vector<Nodes> args = SyntaxTree::splitCommas(arguments.children);
        return argument < int(args.size()) ? typeOf(args[argument]) : Type::Unknown;
    });
}

// ORA_ARITH(term, '+' or '-', term, ...): a date plus or minus days is a date, a date minus a
// date is days, numbers give a number.
SchemaCatalog::Type TypeScope::arithmeticType(const Node& arguments) const
{
    const std::vector<Nodes> args = SyntaxTree::splitCommas(arguments.children);
    Type type = termType(args.front());
    // Terms sit at even positions and operators at odd ones, and the type is folded from left to
    // right. For d1 - d2 + 1 with two dates, Date and Date under minus give Number, and adding 1
    // keeps Number. 5 + d1 becomes Date, while 5 - d1 is Unknown and ends the loop.
    for (size_t k = 2; k < args.size() && type != Type::Unknown; k += 2) {
        const Type next = termType(args[k]);
        const bool minus = SyntaxTree::render(SyntaxTree::trimmed(args[k - 1])) == QLatin1String("'-'");
        if (next == Type::Unknown) type = Type::Unknown;
        else if (type == Type::Date && next == Type::Date) type = minus ? Type::Number : Type::Unknown;
        else if (type == Type::Date || (!minus && next == Type::Date)) type = Type::Date;
        else if (next == Type::Date) type = Type::Unknown;
    }
    return type;
}

SchemaCatalog::Type TypeScope::termType(const Nodes& term) const
{
    Nodes e = SyntaxTree::trimmed(term);
    // Only numbers multiply; signs keep the type of what they stand before.
    for (const Node& n : e)
        if (n.isSymbol("*")) return Type::Number;
    while (!e.empty() && (e.front().isSymbol("-") || e.front().isSymbol("+"))) e = SyntaxTree::trimmed(Nodes(e.begin() + 1, e.end()));
    // With its signs gone, -5 is a single literal, which typeOf() can type.
    return typeOf(e);
}

} // namespace data::dialect
