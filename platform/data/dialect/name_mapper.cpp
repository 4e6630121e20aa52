/*
 * Turns schema-qualified Oracle names into the single names SchemaNames gives them, and names the
 * columns of compound queries. mapNames walks one list of nodes and calls itself for each group;
 * for a name that starts with a known schema it decides between routine, column and table by the
 * words around it and by the catalogue. FromScope follows the clauses during that walk, so that a
 * mapped table can get its bare name as alias. nameCompoundColumns is a separate pass that needs
 * no catalogue.
 */
#include "platform/data/dialect/name_mapper.h"

#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/schema_names.h"

#include <QSet>

#include <algorithm>

namespace data::dialect {
namespace {

// Where a query block's FROM clause runs, so that a table after a comma is known as a FROM item,
// and which bare table names the block already uses as aliases.
class FromScope {
public:
    // Must see the nodes of a list in order. Groups are not passed in: mapNames gives each its own
    // FromScope, so a subquery's FROM or WHERE does not disturb the block around it.
    void step(const Node& n)
    {
        if (n.kind != Node::Kind::Leaf || n.token.kind != Token::Kind::Word) return;
        static const QSet<QString> ends = {"WHERE", "GROUP", "ORDER", "HAVING", "CONNECT", "START", "SET",
                                           "FETCH", "OFFSET", "LIMIT", "RETURNING", "FOR", "VALUES", "WINDOW"};
        static const QSet<QString> blocks = {"SELECT", "UNION", "INTERSECT", "MINUS", "EXCEPT"};
        const QString word = n.token.upper();
        if (word == "FROM") {
            inFrom_ = true;
        } else if (blocks.contains(word)) {
            inFrom_ = false;
            // Each branch of a UNION is a block of its own and may use the same alias again.
            claimed_.clear();
        } else if (ends.contains(word)) {
            inFrom_ = false;
        }
    }

    // A comma counts only inside FROM, otherwise the items of a select list would pass for tables.
    // INTO, TABLE and REFERENCES also stand before a table but are left out here, so that table
    // gets no alias.
    bool isTableItem(const Nodes& list, int prev) const
    {
        if (prev < 0) return false;
        const Node& p = list[prev];
        return p.isWord("FROM") || p.isWord("JOIN") || p.isWord("UPDATE") || p.isWord("DELETE")
            || (inFrom_ && p.isSymbol(","));
    }

    // False when the name already aliases another table of the block (two schemas, one name).
    bool claim(const QString& bare)
    {
        // For FROM A.T, B.T the first table gets the alias T and the second none, as two tables
        // called T would clash.
        if (claimed_.contains(bare.toUpper())) return false;
        claimed_.insert(bare.toUpper());
        return true;
    }

private:
    bool inFrom_ = false;
    QSet<QString> claimed_;
};

// Tells the alias in FROM S.T X from the clause word in FROM S.T WHERE by isSqlKeyword; a clause
// word unknown to that function would be taken for an alias.
bool hasAlias(const Nodes& list, int next)
{
    if (next < 0) return false;
    const Node& n = list[next];
    return n.isKind(Token::Kind::Quoted) || n.isWord("AS") || (n.isKind(Token::Kind::Word) && !isSqlKeyword(n));
}

Node nameLeaf(const QString& name)
{
    // A part of a name keeps its quotes, so the first character decides the token kind.
    return Node::leaf(name.startsWith(u'"') ? Token::Kind::Quoted : Token::Kind::Word, name);
}

} // namespace

// With indexKeys, ON introduces a table, as in CREATE INDEX I ON S.T (C). Without it ON starts a
// join condition, where S.F (C) is a call.
NameMapper::NameMapper(const SchemaCatalog& catalog, bool indexKeys) : catalog_(catalog), indexKeys_(indexKeys) {}

// The schema is dropped: S.T and t both give T, while a quoted name keeps its case. A node that is
// neither name nor leaf gives a null string.
QString NameMapper::tableName(const Node& node)
{
    if (node.kind == Node::Kind::Name) return unquotedName(node.parts.last());
    if (node.kind == Node::Kind::Leaf) return unquotedName(node.token.text);
    return {};
}

bool NameMapper::isRoutine(const Node& n, bool tableContext, bool followedByArguments) const
{
    const QString twoParts = SchemaNames::map(n.parts.mid(0, 2));
    // Three parts are either schema.table.column or schema.package.function; a known table under
    // the first two settles it.
    if (n.parts.size() >= 3) return !catalog_.hasTable(twoParts);
    // Must come before the test for arguments: in INSERT INTO S.T (A, B) the group after the name
    // is a column list, not a call.
    if (tableContext) return false;
    if (followedByArguments) return true;
    return catalog_.hasRoutine(twoParts) && !catalog_.hasTable(twoParts);
}

void NameMapper::mapNames(Nodes& list) const
{
    static const QSet<QString> tableKeywords = {"FROM", "JOIN", "INTO", "UPDATE", "TABLE", "DELETE", "REFERENCES"};
    FromScope from;
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup()) { mapNames(n.children); continue; }
        // Runs before the names are filtered, since the clause words it needs are not names
        // themselves.
        from.step(n);
        if (n.kind != Node::Kind::Name || !SchemaNames::isSchema(n.parts.first())) continue;

        const int prev = SyntaxTree::prevSignificant(list, i - 1);
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        const bool tableContext = prev >= 0
            && ((list[prev].kind == Node::Kind::Leaf && tableKeywords.contains(list[prev].token.upper()))
                || (indexKeys_ && list[prev].isWord("ON")));
        const bool followedByArguments = next >= 0 && list[next].isGroup();
        if (isRoutine(n, tableContext, followedByArguments)) {
            n = Node::word(SchemaNames::map(n.parts));
            // Oracle lets a routine without arguments be called without parentheses; the mapped
            // call gets an empty pair. Inserting can move the nodes, so n must not be used
            // afterwards.
            if (!followedByArguments) list.insert(list.begin() + i + 1, Node::group({}));
        } else if (n.parts.size() >= 3) {
            // schema.table.column: the table goes by its bare name (see the alias below).
            n.parts = n.parts.mid(1);
        } else {
            // Copied first, because the next line overwrites n and its parts. A name that gets
            // here needs at least two.
            const QString bare = n.parts[1];
            n = Node::word(SchemaNames::map(n.parts.mid(0, 2)));
            // Oracle lets an unaliased table be named by its bare name (EMPRESA.CODIGO_EMPRESA for
            // ORVEL_FIS.EMPRESA); the mapped table gets that name as its alias.
            if (from.isTableItem(list, prev) && !hasAlias(list, next) && from.claim(bare))
                list.insert(list.begin() + i + 1, {Node::space(), nameLeaf(bare)});
        }
    }
}

// A compound query takes its column names from its first SELECT, so only that list is changed:
// SELECT A.X, A.Y + 1 FROM A UNION ... becomes SELECT A.X X, A.Y + 1 FROM A UNION ...
void NameMapper::nameCompoundColumns(Nodes& list)
{
    for (Node& n : list)
        if (n.isGroup()) nameCompoundColumns(n.children);
    const int compound = int(std::find_if(list.begin(), list.end(), [](const Node& n) {
                                 return n.isWord("UNION") || n.isWord("INTERSECT") || n.isWord("MINUS")
                                     || n.isWord("EXCEPT");
                             })
                             - list.begin());
    if (compound == int(list.size())) return;
    int begin = 0;
    while (begin < compound && !list[begin].isWord("SELECT")) ++begin;
    // A FROM inside parentheses lies in a group and is not met here. Without a FROM the list runs
    // up to the compound operator.
    int end = begin;
    while (end < compound && !list[end].isWord("FROM")) ++end;
    if (begin >= end) return;
    ++begin;
    // Steps over DISTINCT, UNIQUE or ALL; left in the first item, such a word would make it more
    // than a lone name and cost it its alias.
    for (int d = SyntaxTree::nextSignificant(list, begin); d >= 0 && d < end
         && (list[d].isWord("DISTINCT") || list[d].isWord("UNIQUE") || list[d].isWord("ALL"));
         d = SyntaxTree::nextSignificant(list, d + 1))
        begin = d + 1;
    std::vector<Nodes> items = SyntaxTree::splitCommas(Nodes(list.begin() + begin, list.begin() + end));
    for (Nodes& item : items) {
        const int last = SyntaxTree::prevSignificant(item, int(item.size()) - 1);
        // Only an item that is nothing but a two-part name gets an alias. One that has an alias
        // already holds a second significant node and is left alone, as is an expression.
        if (last < 0 || SyntaxTree::nextSignificant(item, 0) != last || item[last].kind != Node::Kind::Name
            || item[last].parts.size() != 2)
            continue;
        item.insert(item.begin() + last + 1, {Node::space(), nameLeaf(item[last].parts.last())});
    }
    Nodes rebuilt = SyntaxTree::joinCommas(items);
    list.erase(list.begin() + begin, list.begin() + end);
    list.insert(list.begin() + begin, rebuilt.begin(), rebuilt.end());
}

} // namespace data::dialect
