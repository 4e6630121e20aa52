#include "platform/data/dialect/postgres_types.h"

#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/function_catalog.h"
#include "platform/data/dialect/postgres_nodes.h"
#include "platform/data/dialect/type_scope.h"
#include "platform/error/oracle_error.h"

#include <QSet>

#include <algorithm>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;
using namespace pgnodes;

} // namespace

PostgresTypes::PostgresTypes(const TypeScope& scope) : scope_(scope) {}

Type PostgresTypes::typeOf(const Nodes& expression) const
{
    return scope_.typeOf(expression);
}

// The type an operand shows by itself: a number or text literal, what the catalog knows, or the
// result of an Oracle function of those.
Type PostgresTypes::literalOrColumnType(const Nodes& operand) const
{
    const Nodes t = SyntaxTree::trimmed(operand);
    if (t.size() == 1 && t.front().isKind(Token::Kind::Number)) return Type::Number;
    if (t.size() == 1 && t.front().isKind(Token::Kind::String)) return Type::Text;
    const Type known = scope_.typeOf(t);
    if (known == Type::Unknown && t.size() == 2 && t.front().isKind(Token::Kind::Word) && t.back().isGroup())
        return functionType(t.front().token.upper(), t.back().children);
    if (known != Type::Unknown || t.size() != 1 || !t.front().isGroup() || isDate(t)) return known;
    const Nodes inner = SyntaxTree::trimmed(t.front().children);
    const bool call = inner.size() == 2 && inner.front().isKind(Token::Kind::Word) && inner.back().isGroup();
    if (inner.size() == 1 || call) return literalOrColumnType(inner);
    // (a / 4), (a + b): arithmetic of a number (date arithmetic was rewritten before) is a number.
    bool arithmetic = false;
    bool number = false;
    for (const Node& n : t.front().children) {
        if (n.isSymbol("+") || n.isSymbol("-") || n.isSymbol("*") || n.isSymbol("/")) arithmetic = true;
        else if (n.kind != Node::Kind::Leaf || n.token.kind != Token::Kind::Space)
            number = number || literalOrColumnType({n}) == Type::Number;
    }
    return arithmetic && number ? Type::Number : known;
}

// What an Oracle function gives (as PostgreSQL, or orafce, gives it too): text, a number, a date,
// or the type of its first argument; Unknown for the rest.
Type PostgresTypes::functionType(const QString& name, const Nodes& arguments) const
{
    return FunctionCatalog::resultType(FunctionCatalog::find(name), [&](int argument) {
        const std::vector<Nodes> args = SyntaxTree::splitCommas(arguments);
        return argument < int(args.size()) ? literalOrColumnType(args[argument]) : Type::Unknown;
    });
}

// Whether an operand is a date: a DATE column, SYSDATE, a date function, TRUNC of a date, or a
// date this pass already shifted.
bool PostgresTypes::isDate(const Nodes& operand) const
{
    const Nodes t = SyntaxTree::trimmed(operand);
    if (t.empty()) return false;
    if (t.size() == 1 && t.front().isGroup()) {
        const Nodes& inner = t.front().children;
        const int first = SyntaxTree::nextSignificant(inner, 0);
        if (first >= 0 && inner[first].isWord("CAST") && !inner.empty() && inner.back().isGroup()
            && !inner.back().children.empty() && inner.back().children.back().isSymbol("TIMESTAMP(0)"))
            return true;
        return isDate(inner);
    }
    const Node& head = t.front();
    if (t.size() == 1 && (head.isWord("SYSDATE") || head.isWord("CURRENT_DATE") || head.isWord("SYSTIMESTAMP")))
        return true;
    if (t.size() == 2 && head.isKind(Token::Kind::Word) && t.back().isGroup()) {
        const FunctionCatalog::Function* f = FunctionCatalog::find(head.token.upper());
        if (f && f->result == FunctionCatalog::Result::Date) return true;
        const int followed = FunctionCatalog::followedArgument(f);
        const std::vector<Nodes> args = SyntaxTree::splitCommas(t.back().children);
        if (followed >= 0 && followed < int(args.size())) return isDate(args[followed]);
    }
    return scope_.typeOf(t) == Type::Date;
}

} // namespace data::dialect
