/*
 * Turns WHERE conditions marked with (+) into LEFT JOINs, rebuilding a query block's FROM and
 * WHERE in the syntax tree. rewriteBlock works from the innermost group outwards. It splits FROM
 * into items and WHERE into conditions, gets the names each item answers to from namesOf, and lets
 * takeMarks strip the marks and tell which item a condition belongs to. An item with marked
 * conditions becomes an outer table, the others are inner. A shape that cannot be carried over
 * ends in refuse, before the block itself is replaced.
 */
#include "platform/data/dialect/outer_join_rewriter.h"

#include "platform/data/dialect/refusal.h"
#include "platform/data/dialect/query_block.h"

#include <QSet>

namespace data::dialect {
namespace {

// Must not return: namesOf ends in a call to it without giving a value.
[[noreturn]] void refuse(const QString& why)
{
    Refusal::notSupported(QStringLiteral("the outer join operator (+) ") + why);
}

bool isOuterMark(const Node& n)
{
    // The plus has to stand alone in its parentheses: ( + ) is a mark, (+1) is not, since the 1
    // follows.
    if (!n.isGroup()) return false;
    const int only = SyntaxTree::nextSignificant(n.children, 0);
    return only >= 0 && n.children[only].isSymbol("+") && SyntaxTree::nextSignificant(n.children, only + 1) < 0;
}

// True when a (+) stands in `list` outside nested query blocks.
bool hasMark(const Nodes& list)
{
    for (const Node& n : list) {
        if (isOuterMark(n)) return true;
        // A nested query is skipped because its marks belong to its own FROM, which rewriteBlock
        // handles separately.
        if (n.isGroup() && !QueryBlock::isQuery(n) && hasMark(n.children)) return true;
    }
    return false;
}

// The names a FROM item answers to: its alias, or its table's bare and full names.
QStringList namesOf(const Nodes& item)
{
    const Nodes t = SyntaxTree::trimmed(item);
    // Looks only at the item's top level, so a JOIN inside a parenthesised sub-query does not
    // count.
    for (const Node& n : t)
        if (n.isWord("JOIN") || n.isWord("ON") || n.isWord("USING")) refuse(QStringLiteral("beside JOIN clauses"));
    const int last = SyntaxTree::prevSignificant(t, int(t.size()) - 1);
    const int first = SyntaxTree::nextSignificant(t, 0);
    if (first < 0) refuse(QStringLiteral("with an empty FROM item"));
    // An alias hides the table's own name: FROM EMP E answers to E only, so EMP.ID(+) finds no
    // item and is refused.
    if (last != first && (t[last].isKind(Token::Kind::Word) || t[last].isKind(Token::Kind::Quoted)))
        return {SyntaxTree::render(t[last]).toUpper()};
    if (last != first) refuse(QStringLiteral("with a FROM item it cannot name"));
    const Node& table = t[first];
    if (table.kind == Node::Kind::Name) return {table.parts.last().toUpper(), table.parts.join(u'.').toUpper()};
    if (table.isKind(Token::Kind::Word) || table.isKind(Token::Kind::Quoted)) return {table.token.text.toUpper()};
    refuse(QStringLiteral("with a sub-query in FROM that has no alias"));
}

// Removes the (+) marks of a condition and says which FROM item they mark (-1: none).
int takeMarks(Nodes& list, const std::vector<QStringList>& items)
{
    // Stays one index for the whole condition, nested groups included. A.X(+) = B.Y(+) yields two
    // different items and is refused, as one condition can go into only one ON clause.
    int marked = -1;
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup() && !QueryBlock::isQuery(n) && !isOuterMark(n)) {
            const int inner = takeMarks(n.children, items);
            if (inner >= 0 && marked >= 0 && inner != marked) refuse(QStringLiteral("on two tables in one condition"));
            if (inner >= 0) marked = inner;
            continue;
        }
        if (!isOuterMark(n)) continue;
        const int column = SyntaxTree::prevSignificant(list, i - 1);
        if (column < 0 || list[column].kind != Node::Kind::Name)
            refuse(QStringLiteral("on a column not qualified by its table"));
        const QStringList& parts = list[column].parts;
        // Everything before the column is the qualifier: SALES.ORDERS.ID gives SALES.ORDERS, which
        // matches the full name from namesOf. Both sides are upper-cased, so case does not matter.
        const QString qualifier = parts.mid(0, parts.size() - 1).join(u'.').toUpper();
        int item = -1;
        for (int k = 0; k < int(items.size()); ++k)
            if (items[k].contains(qualifier)) item = k;
        if (item < 0) refuse(QStringLiteral("on %1, which is no table of the FROM clause").arg(qualifier));
        if (marked >= 0 && marked != item) refuse(QStringLiteral("on two tables in one condition"));
        marked = item;
        // The mark is overwritten with an empty space, not erased, so the loop's indexes stay
        // valid.
        n = Node::leaf(Token::Kind::Space, QString());
    }
    return marked;
}

// Tells a select-list star from a multiplication by what precedes it: SELECT, a comma or DISTINCT.
// The star of COUNT(*) sits inside a group and is not seen here.
bool selectsStar(const Nodes& list, int select, int from)
{
    for (int i = select + 1; i < from; ++i)
        if (list[i].isSymbol("*")) {
            const int prev = SyntaxTree::prevSignificant(list, i - 1);
            if (prev == select || list[prev].isSymbol(",") || list[prev].isWord("DISTINCT")) return true;
        }
    return false;
}

void rewriteBlock(Nodes& list)
{
    // Inner blocks go first, because the FROM items and conditions copied below must already hold
    // their rewritten form.
    for (Node& n : list)
        if (n.isGroup()) rewriteBlock(n.children);
    static const QSet<QString> select = {"SELECT"}, from = {"FROM"}, where = {"WHERE"};
    // Marks in a parenthesised condition belong to the query around it.
    if (!hasMark(list) || QueryBlock::find(list, 0, select) >= int(list.size())) return;
    static const QSet<QString> whereEnds = {"GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION", "INTERSECT",
                                            "MINUS", "EXCEPT", "FETCH", "OFFSET", "LIMIT", "FOR"};
    const int selectAt = QueryBlock::find(list, 0, select);
    const int fromAt = QueryBlock::find(list, selectAt + 1, from);
    const int whereAt = QueryBlock::find(list, fromAt + 1, where);
    if (selectAt >= int(list.size()) || whereAt >= int(list.size())) refuse(QStringLiteral("outside the WHERE clause of a query"));
    // Without a closing keyword this is the end of the list, and the tail is empty. With UNION the
    // tail holds the next branch, so a mark there is refused.
    const int whereEnd = QueryBlock::find(list, whereAt + 1, whereEnds);
    if (hasMark(Nodes(list.begin(), list.begin() + whereAt)) || hasMark(Nodes(list.begin() + whereEnd, list.end())))
        refuse(QStringLiteral("outside the WHERE clause of a query"));

    // Items and conditions are copies: the block keeps its old content until the assignment at the
    // end.
    const std::vector<Nodes> items = SyntaxTree::splitCommas(Nodes(list.begin() + fromAt + 1, list.begin() + whereAt));
    std::vector<QStringList> names;
    for (const Nodes& item : items) names.push_back(namesOf(item));
    bool hasOr = false;
    std::vector<Nodes> conditions = QueryBlock::conjuncts(Nodes(list.begin() + whereAt + 1, list.begin() + whereEnd), hasOr);
    if (hasOr) refuse(QStringLiteral("in a condition joined by OR (ORA-01719)"));
    // Conditions by FROM item, with the same indexes as items and names. An empty entry means an
    // inner table.
    std::vector<std::vector<Nodes>> on(items.size());
    std::vector<Nodes> remaining;
    for (Nodes& c : conditions) {
        const int item = takeMarks(c, names);
        if (item >= 0) on[size_t(item)].push_back(SyntaxTree::trimmed(c));
        else remaining.push_back(SyntaxTree::trimmed(c));
    }
    // Inner tables first, in their order, then each outer one with its conditions. The inner ones
    // are joined, not listed with commas, so that an outer join's condition may name any of them
    // (PostgreSQL sees only the item just before a JOIN after a comma).
    Nodes fromClause{Node::space()};
    // moved becomes true when an inner table follows an outer one. For FROM A, B, C WHERE A.X =
    // B.Y(+) AND A.Z = C.Z, B is outer and C passes it: FROM A JOIN C ON 1 = 1 LEFT JOIN B ON (A.X
    // = B.Y) WHERE (A.Z = C.Z).
    bool anyInner = false, moved = false, seenOuter = false;
    for (size_t k = 0; k < items.size(); ++k) {
        if (!on[k].empty()) { seenOuter = true; continue; }
        moved = moved || seenOuter;
        if (anyInner) fromClause.insert(fromClause.end(), {Node::space(), Node::word(QStringLiteral("JOIN"))});
        const Nodes item = SyntaxTree::trimmed(items[k]);
        fromClause.push_back(Node::space());
        fromClause.insert(fromClause.end(), item.begin(), item.end());
        if (anyInner)
            fromClause.insert(fromClause.end(), {Node::space(), Node::word(QStringLiteral("ON")), Node::space(),
                                                 Node::leaf(Token::Kind::Number, QStringLiteral("1")), Node::space(),
                                                 Node::symbol(QStringLiteral("=")), Node::space(),
                                                 Node::leaf(Token::Kind::Number, QStringLiteral("1"))});
        anyInner = true;
    }
    // With every table marked, no inner table is left to start the join chain.
    if (!anyInner) refuse(QStringLiteral("on every table of the FROM clause"));
    if (moved && selectsStar(list, selectAt, fromAt)) refuse(QStringLiteral("with SELECT * (the tables' columns would change places)"));
    for (size_t k = 0; k < items.size(); ++k) {
        if (on[k].empty()) continue;
        const Nodes item = SyntaxTree::trimmed(items[k]);
        fromClause.insert(fromClause.end(), {Node::space(), Node::word(QStringLiteral("LEFT")), Node::space(),
                                             Node::word(QStringLiteral("JOIN")), Node::space()});
        fromClause.insert(fromClause.end(), item.begin(), item.end());
        fromClause.insert(fromClause.end(), {Node::space(), Node::word(QStringLiteral("ON")), Node::space()});
        // Each condition gets its own parentheses, so its operators cannot mix with the ANDs that
        // join them.
        for (size_t c = 0; c < on[k].size(); ++c) {
            if (c > 0) fromClause.insert(fromClause.end(), {Node::space(), Node::word(QStringLiteral("AND")), Node::space()});
            fromClause.push_back(Node::group(on[k][c]));
        }
    }
    fromClause.push_back(Node::space());
    // WHERE disappears when every condition has moved into an ON clause.
    if (!remaining.empty()) {
        fromClause.push_back(Node::word(QStringLiteral("WHERE")));
        for (size_t c = 0; c < remaining.size(); ++c) {
            fromClause.push_back(Node::space());
            if (c > 0) fromClause.insert(fromClause.end(), {Node::word(QStringLiteral("AND")), Node::space()});
            fromClause.push_back(Node::group(remaining[c]));
        }
        fromClause.push_back(Node::space());
    }
    // Keeps everything up to and including FROM, then the new clauses, then the untouched tail
    // such as GROUP BY or ORDER BY.
    Nodes rebuilt(list.begin(), list.begin() + fromAt + 1);
    rebuilt.insert(rebuilt.end(), fromClause.begin(), fromClause.end());
    rebuilt.insert(rebuilt.end(), list.begin() + whereEnd, list.end());
    list = std::move(rebuilt);
}

} // namespace

void OuterJoinRewriter::rewrite(Nodes& statement)
{
    rewriteBlock(statement);
}

} // namespace data::dialect
