#include "platform/data/dialect/postgres_operators.h"

#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/function_catalog.h"
#include "platform/data/dialect/postgres_nodes.h"
#include "platform/data/dialect/postgres_types.h"
#include "platform/data/dialect/type_scope.h"
#include "platform/error/oracle_error.h"

#include <QSet>

#include <algorithm>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;
using namespace pgnodes;

} // namespace

PostgresOperators::PostgresOperators(const PostgresTypes& types) : types_(types) {}

void PostgresOperators::rewrite(Nodes& statement) const
{
    rewriteDateArithmetic(statement);
    rewriteConcatenation(statement);
}

void PostgresOperators::rewriteQuotients(Nodes& statement) const
{
    rewriteDivision(statement);
    checkProducts(statement);
}

// date ± days → the date moved by that many days (whole seconds); date − date → the days between,
// as a number, as in Oracle.
void PostgresOperators::rewriteDateArithmetic(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewriteDateArithmetic(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("+") && !list[i].isSymbol("-")) continue;
        const PrimarySpan left = primaryBackward(list, i - 1);
        const PrimarySpan right = primaryForward(list, i + 1);
        if (!left.valid() || !right.valid()) continue;
        const bool leftDate = types_.isDate(left.nodes(list));
        const bool rightDate = types_.isDate(right.nodes(list));
        if (!leftDate && !(rightDate && list[i].isSymbol("+"))) continue;
        const QString a = SyntaxTree::render(leftDate ? left.nodes(list) : right.nodes(list));
        const QString b = SyntaxTree::render(leftDate ? right.nodes(list) : left.nodes(list));
        Node replacement;
        if (leftDate && rightDate && list[i].isSymbol("-"))
            // PostgreSQL's own minus of two timestamps: orafce's gives days of its own type.
            replacement = Node::group(parsed(QStringLiteral("EXTRACT(EPOCH FROM (CAST((%1) AS TIMESTAMP) OPERATOR(pg_catalog.-) "
                                                            "CAST((%2) AS TIMESTAMP))) / 86400")
                                                 .arg(a, b)));
        else if (leftDate && rightDate)
            throw error::OracleError::make(975, error::Kind::InvalidValue, QStringLiteral("date + date not allowed"));
        else
            replacement = cast(parsed(QStringLiteral("(%1) %2 CAST((%3) AS NUMERIC) * INTERVAL '1 day'")
                                          .arg(a, list[i].token.text, b)),
                               "TIMESTAMP(0)");
        blank(list, left.begin, right.end);
        list[left.begin] = std::move(replacement);
        i = right.end;
    }
}

// Oracle divides as decimals; PostgreSQL divides integers as integers.
void PostgresOperators::rewriteDivision(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewriteDivision(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("/")) continue;
        const PrimarySpan divisor = primaryForward(list, i + 1);
        if (!divisor.valid()) continue;
        Node converted = cast(divisor.nodes(list), "NUMERIC");
        blank(list, divisor.begin, divisor.end);
        list[divisor.begin] = std::move(converted);
        i = divisor.end;
    }
}

// a * b and a / b held to what Oracle's NUMBER holds (ORA-01426 from 1E126 on), where
// PostgreSQL's numeric goes on to a thousand digits.
void PostgresOperators::checkProducts(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) checkProducts(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("*") && !list[i].isSymbol("/")) continue;
        const PrimarySpan left = primaryBackward(list, i - 1);
        const PrimarySpan right = primaryForward(list, i + 1);
        if (!left.valid() || !right.valid()) continue;  // SELECT *, COUNT(*)
        if (list[right.begin].isWord("INTERVAL")) continue;  // days as an interval, from the date arithmetic
        Nodes product = Nodes(list.begin() + left.begin, list.begin() + right.end + 1);
        Node checked = SyntaxTree::call(QStringLiteral("pg_temp.ora_checked"), {Node::group(std::move(product))});
        blank(list, left.begin, right.end);
        list[left.begin] = std::move(checked);
        i = right.end;
    }
}

// a || b || c → NULLIF(CONCAT(a, b, c), ''): a null operand counts as empty text and an empty
// result is null, as in Oracle. Dates go by the session's date format (orafce's TO_CHAR), numbers
// as Oracle writes them (pg_temp.ora_number_text), bound values and what the catalog cannot type
// by the type they take (pg_temp.ora_text).
void PostgresOperators::rewriteConcatenation(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewriteConcatenation(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("||")) continue;
        ConcatenationChain chain = concatenationAt(list, i);
        if (!chain.valid())
            throw error::OracleError::make(936, error::Kind::Failed, QStringLiteral("missing expression"), QStringLiteral("||"));
        std::vector<Nodes>& operands = chain.operands;
        Nodes arguments;
        for (Nodes& operand : operands) {
            if (!arguments.empty()) arguments.insert(arguments.end(), {Node::symbol(QStringLiteral(",")), Node::space()});
            if (operand.size() == 1 && operand.front().isKind(Token::Kind::Parameter))
                // Untyped here, so that the value keeps the type its other places give it.
                arguments.push_back(SyntaxTree::call(QStringLiteral("pg_temp.ora_text"), operand));
            else if (types_.isDate(operand))
                arguments.push_back(SyntaxTree::call(QStringLiteral("TO_CHAR"), operand));
            else if (const Type type = types_.literalOrColumnType(operand); type == Type::Number)
                arguments.push_back(SyntaxTree::call(QStringLiteral("pg_temp.ora_number_text"), operand));
            else if (type == Type::Text || isNullWord(operand))
                arguments.insert(arguments.end(), operand.begin(), operand.end());
            else
                // A type the catalog cannot see (ROUND(x, 2), CASE, a sub-query): decided by the
                // value's own type when the statement runs.
                arguments.push_back(SyntaxTree::call(QStringLiteral("pg_temp.ora_text"), operand));
        }
        Nodes nullif{SyntaxTree::call(QStringLiteral("CONCAT"), arguments), Node::symbol(QStringLiteral(",")),
                     emptyText()};
        Node replacement = SyntaxTree::call(QStringLiteral("NULLIF"), std::move(nullif));
        blank(list, chain.begin, chain.end);
        list[chain.begin] = std::move(replacement);
        i = chain.end;
    }
}

} // namespace data::dialect
