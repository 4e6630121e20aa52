/*
 * Turns Oracle's ROWNUM into SQL that SQLite can run, or refuses the statement with an error.
 * rewriteBlock works from the innermost query block outwards. In a block that mentions ROWNUM it
 * first rules out the forms where SQLite would count other rows, then takes the bound out of
 * WHERE, numbers the ROWNUM that is left, and appends a LIMIT last. The bound has to be read
 * before numberRows runs, since after that the word ROWNUM is gone from the block.
 */
#include "platform/data/dialect/rownum_rewriter.h"

#include "platform/data/dialect/refusal.h"
#include "platform/data/dialect/query_block.h"
#include "platform/data/dialect/tokenizer.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace data::dialect {
namespace {

[[noreturn]] void refuse(const QString& why)
{
    Refusal::notSupported(QStringLiteral("ROWNUM ") + why);
}

// ROWNUM inside a nested query numbers that query's own rows, so it is not counted here; plain
// parentheses and argument lists are searched.
bool mentionsRownum(const Nodes& list)
{
    for (const Node& n : list) {
        if (n.isWord("ROWNUM")) return true;
        if (n.isGroup() && !QueryBlock::isQuery(n) && mentionsRownum(n.children)) return true;
    }
    return false;
}

// ROWNUM → ROW_NUMBER() OVER (), outside nested query blocks.
void numberRows(Nodes& list)
{
    for (Node& n : list) {
        // The replacement is a group of its own, so ROWNUM + 1 becomes (ROW_NUMBER() OVER ()) + 1.
        if (n.isGroup() && !QueryBlock::isQuery(n)) numberRows(n.children);
        else if (n.isWord("ROWNUM"))
            n = Node::group(SyntaxTree::build(Tokenizer::tokenize(QStringLiteral("ROW_NUMBER() OVER ()"))));
    }
}

// `ROWNUM op v` or `v op ROWNUM` → the operator as seen from ROWNUM and the bound; else refused.
std::pair<QString, Node> bound(const Nodes& condition)
{
    std::vector<Node> parts;
    // Exactly three significant nodes must remain: ROWNUM <= 10 + 1 leaves five and is refused.
    for (const Node& n : condition)
        if (n.significant()) parts.push_back(n);
    const auto isValue = [](const Node& n) { return n.isKind(Token::Kind::Number) || n.isKind(Token::Kind::Parameter); };
    if (parts.size() == 3 && parts[1].isKind(Token::Kind::Symbol)) {
        const QString op = parts[1].token.text;
        // With the value on the left the operator is turned round: 10 >= ROWNUM gives <= with 10,
        // while 10 < ROWNUM gives > and is refused.
        static const QHash<QString, QString> mirrored = {{"<", ">"}, {"<=", ">="}, {">", "<"}, {">=", "<="}, {"=", "="}};
        if (parts[0].isWord("ROWNUM") && isValue(parts[2]) && (op == "<" || op == "<=" || op == "=")) return {op, parts[2]};
        if (parts[2].isWord("ROWNUM") && isValue(parts[0]) && mirrored.contains(op)) {
            const QString seen = mirrored.value(op);
            if (seen == "<" || seen == "<=" || seen == "=") return {seen, parts[0]};
        }
    }
    refuse(QStringLiteral("in a condition other than ROWNUM < n, ROWNUM <= n or ROWNUM = 1"));
}

void rewriteBlock(Nodes& list)
{
    for (Node& n : list)
        if (n.isGroup()) rewriteBlock(n.children);
    static const QSet<QString> select = {"SELECT"};
    const int selectAt = QueryBlock::find(list, 0, select);
    // A group that is no query has no SELECT and is left as it is; the block around it reaches
    // into it through mentionsRownum and numberRows.
    if (selectAt >= int(list.size()) || !mentionsRownum(list)) return;
    static const QSet<QString> grouping = {"GROUP", "HAVING", "UNION", "INTERSECT", "MINUS", "EXCEPT", "CONNECT"};
    // A LIMIT would cut the finished groups or the combined result, whereas ROWNUM counts the rows
    // that go into them.
    if (QueryBlock::find(list, selectAt + 1, grouping) < int(list.size()))
        refuse(QStringLiteral("in a query that groups or combines rows (number them in an outer query)"));
    const int first = SyntaxTree::nextSignificant(list, selectAt + 1);
    if (first >= 0 && (list[first].isWord("DISTINCT") || list[first].isWord("UNIQUE")))
        refuse(QStringLiteral("in a query with DISTINCT (number the rows in an outer query)"));
    static const QSet<QString> from = {"FROM"};
    const int fromAt = QueryBlock::find(list, selectAt + 1, from);
    static const QSet<QString> aggregates = {"COUNT", "SUM", "AVG", "MIN", "MAX", "LISTAGG"};
    for (int i = selectAt + 1; i < fromAt; ++i) {
        if (!list[i].isKind(Token::Kind::Word) || !aggregates.contains(list[i].token.upper())) continue;
        const int args = SyntaxTree::nextSignificant(list, i + 1);
        const int over = args >= 0 ? SyntaxTree::nextSignificant(list, args + 1) : -1;
        // COUNT(*) folds the rows and is refused; COUNT(*) OVER () keeps them and passes this
        // check.
        if (args >= 0 && list[args].isGroup() && !(over >= 0 && list[over].isWord("OVER")))
            refuse(QStringLiteral("in a query with aggregates (number the rows in an outer query)"));
    }

    static const QSet<QString> where = {"WHERE"};
    static const QSet<QString> whereEnds = {"ORDER", "FETCH", "OFFSET", "LIMIT", "FOR"};
    const int whereAt = QueryBlock::find(list, fromAt + 1, where);
    // Without a WHERE both positions are the size of the list, and no bound is looked for.
    const int whereEnd = whereAt < int(list.size()) ? QueryBlock::find(list, whereAt + 1, whereEnds) : whereAt;
    std::optional<std::pair<QString, Node>> limit;
    if (whereAt < int(list.size()) && mentionsRownum(Nodes(list.begin() + whereAt + 1, list.begin() + whereEnd))) {
        bool hasOr = false;
        const std::vector<Nodes> conditions = QueryBlock::conjuncts(Nodes(list.begin() + whereAt + 1, list.begin() + whereEnd), hasOr);
        // In A = 1 OR ROWNUM <= 5 the bound holds for one side only, which a LIMIT on the whole
        // block cannot say.
        if (hasOr) refuse(QStringLiteral("in a condition joined by OR"));
        std::vector<Nodes> kept;
        for (const Nodes& c : conditions) {
            if (!mentionsRownum(c)) {
                kept.push_back(SyntaxTree::trimmed(c));
                continue;
            }
            if (limit) refuse(QStringLiteral("in two conditions"));
            limit = bound(c);
        }
        static const QSet<QString> order = {"ORDER"};
        if (QueryBlock::find(list, whereEnd, order) < int(list.size()))
            refuse(QStringLiteral("bounding a query that sorts (Oracle numbers before sorting: sort in a sub-query)"));
        // Analytic functions see only the rows ROWNUM lets through; a LIMIT would come after them.
        static const QSet<QString> over = {"OVER"};
        if (QueryBlock::find(list, selectAt + 1, over) < fromAt)
            refuse(QStringLiteral("bounding a query with analytic functions (bound it in a sub-query)"));
        Nodes clause;
        // The other conditions are joined again, each in its own parentheses: A = 1 AND ROWNUM <=
        // 5 AND B = 2 becomes (A = 1) AND (B = 2).
        for (size_t c = 0; c < kept.size(); ++c) {
            clause.push_back(Node::space());
            if (c > 0) clause.insert(clause.end(), {Node::word(QStringLiteral("AND")), Node::space()});
            clause.push_back(Node::group(kept[c]));
        }
        clause.push_back(Node::space());
        // When the bound was the only condition, the word WHERE is dropped with it. From here on
        // whereAt and whereEnd no longer fit the list.
        Nodes rebuilt(list.begin(), list.begin() + whereAt + (kept.empty() ? 0 : 1));
        rebuilt.insert(rebuilt.end(), clause.begin(), clause.end());
        rebuilt.insert(rebuilt.end(), list.begin() + whereEnd, list.end());
        list = std::move(rebuilt);
    }
    numberRows(list);
    if (!limit) return;
    const int last = SyntaxTree::prevSignificant(list, int(list.size()) - 1);
    // The operator travels with the bound because a parameter's value is not known here: WHERE
    // ROWNUM <= 10 ends as LIMIT (ORA_ROWNUM_LIMIT('<=',10)).
    Nodes arguments{Node::leaf(Token::Kind::String, u'\'' + limit->first + u'\''), Node::symbol(QStringLiteral(",")),
                    limit->second};
    list.insert(list.begin() + last + 1, {Node::space(), Node::word(QStringLiteral("LIMIT")), Node::space(),
                                          Node::group({Node::word(QStringLiteral("ORA_ROWNUM_LIMIT")), Node::group(arguments)})});
}

} // namespace

void RownumRewriter::rewrite(Nodes& statement)
{
    rewriteBlock(statement);
}

} // namespace data::dialect
