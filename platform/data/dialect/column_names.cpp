/*
 * Keeps Oracle's result column names through the rewrite. read() runs on the statement as written
 * and records one name per select item; apply() runs on the rewritten statement and adds the names
 * as aliases. Both find their way with locate() and pair items and sub-selects by position alone,
 * so the rewrite in between must keep their number and order.
 */
#include "platform/data/dialect/column_names.h"
#include "platform/data/dialect/sql_quote.h"

#include <QRegularExpression>
#include <QSet>

namespace data::dialect {
namespace {

bool isWordIn(const Node& n, const QSet<QString>& words)
{
    return n.isKind(Token::Kind::Word) && words.contains(n.token.upper());
}

// GROUP and ORDER end a clause only as GROUP BY and ORDER BY (not in LISTAGG's WITHIN GROUP).
int findTopLevel(const Nodes& list, int from, const QSet<QString>& words)
{
    for (int i = std::max(from, 0); i < int(list.size()); ++i) {
        if (!isWordIn(list[i], words)) continue;
        if (!list[i].isWord("GROUP") && !list[i].isWord("ORDER")) return i;
        const int by = SyntaxTree::nextSignificant(list, i + 1);
        if (by >= 0 && list[by].isWord("BY")) return i;
    }
    // The list's size, not -1, stands for "not found", so callers can use the result directly as
    // the end of a range.
    return int(list.size());
}

// Where a query block's select list and FROM clause lie in its node list.
struct BlockExtent {
    int itemsBegin = -1;
    int itemsEnd = -1;
    int fromEnd = -1;  // the FROM clause is [itemsEnd + 1, fromEnd) when itemsEnd is a FROM
    bool found() const { return itemsBegin >= 0; }
};

// For SELECT DISTINCT A, B FROM T WHERE C = 1, itemsBegin lies just after DISTINCT, itemsEnd is
// the FROM and fromEnd is the WHERE. Without a FROM, fromEnd equals itemsEnd, so the loops over
// the FROM clause do not run.
BlockExtent locate(const Nodes& list)
{
    static const QSet<QString> select = {"SELECT"};
    static const QSet<QString> listEnds = {"FROM", "UNION", "INTERSECT", "MINUS", "EXCEPT", "ORDER", "WHERE",
                                           "GROUP", "HAVING", "INTO"};
    static const QSet<QString> fromEnds = {"WHERE", "GROUP", "ORDER", "HAVING", "CONNECT", "START", "UNION",
                                           "INTERSECT", "MINUS", "EXCEPT", "FETCH", "OFFSET", "LIMIT", "FOR"};
    BlockExtent e;
    const int at = findTopLevel(list, 0, select);
    if (at == int(list.size())) return e;
    e.itemsBegin = at + 1;
    // DISTINCT, UNIQUE and ALL belong to the select, not to its first item; left in, they would
    // become part of that item's name.
    for (int d = SyntaxTree::nextSignificant(list, at + 1);
         d >= 0 && (list[d].isWord("DISTINCT") || list[d].isWord("UNIQUE") || list[d].isWord("ALL"));
         d = SyntaxTree::nextSignificant(list, d + 1))
        e.itemsBegin = d + 1;
    e.itemsEnd = findTopLevel(list, e.itemsBegin, listEnds);
    e.fromEnd = e.itemsEnd < int(list.size()) && list[e.itemsEnd].isWord("FROM")
        ? findTopLevel(list, e.itemsEnd + 1, fromEnds)
        : e.itemsEnd;
    return e;
}

bool startsWithSelect(const Node& n)
{
    if (!n.isGroup()) return false;
    const int first = SyntaxTree::nextSignificant(n.children, 0);
    return first >= 0 && n.children[first].isWord("SELECT");
}

bool endsWithStar(const Nodes& item)
{
    // COUNT(*) does not match: its star lies inside the group, which is the item's last node.
    return !item.empty() && item.back().isSymbol("*");
}

// `expression alias`, `expression AS alias`, `expression "Alias"`; not `a + b`, not CASE ... END.
bool hasAlias(const Nodes& item)
{
    if (item.size() < 2) return false;
    const Node& last = item.back();
    if (last.isKind(Token::Kind::Quoted)) return true;
    static const QSet<QString> endOfExpression = {"END", "NULL", "TRUE", "FALSE"};
    if (!last.isKind(Token::Kind::Word) || isWordIn(last, endOfExpression)) return false;
    const Node& before = item[SyntaxTree::prevSignificant(item, int(item.size()) - 2)];
    static const QSet<QString> operators = {"PRIOR", "NOT", "AND", "OR", "ELSE", "THEN", "WHEN", "CASE", "IS",
                                            "LIKE", "IN"};
    // A word after a symbol or an operator is an operand (the B of A + B), so only a word after a
    // complete expression is an alias.
    return !before.isKind(Token::Kind::Symbol) && !isWordIn(before, operators);
}

bool isPlainColumn(const Nodes& item)
{
    if (item.size() != 1) return false;
    const Node& n = item.front();
    return n.kind == Node::Kind::Name || n.isKind(Token::Kind::Word) || n.isKind(Token::Kind::Quoted);
}

QString namePart(const QString& part)
{
    // A quoted part keeps its case and its quotes; others are folded to capitals as Oracle folds
    // them.
    return part.startsWith(u'"') ? part : part.toUpper();
}

// Oracle drops the blanks inside text literals too ('Total geral' is named 'TOTALGERAL').
QString withoutBlanks(QString text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    return text.remove(blanks);
}

void appendName(const Node& n, QString& out)
{
    switch (n.kind) {
    case Node::Kind::Group:
        out += u'(';
        for (const Node& child : n.children) appendName(child, out);
        if (n.closed) out += u')';
        return;
    case Node::Kind::Name: {
        QStringList parts;
        for (const QString& p : n.parts) parts << namePart(p);
        out += parts.join(u'.');
        return;
    }
    case Node::Kind::Leaf:
        if (n.isKind(Token::Kind::String)) out += withoutBlanks(n.token.text.toUpper());
        else if (n.token.significant()) out += namePart(n.token.text);
        return;
    }
}

} // namespace

QString ColumnNames::oracleName(const Nodes& expression)
{
    QString out;
    for (const Node& n : expression) appendName(n, out);
    return out;
}

ColumnNames ColumnNames::read(const Nodes& statement)
{
    ColumnNames names;
    names.top_ = readBlock(statement);
    return names;
}

void ColumnNames::apply(Nodes& statement) const
{
    applyBlock(top_, statement);
}

ColumnNames::Block ColumnNames::readBlock(const Nodes& list)
{
    Block block;
    const BlockExtent e = locate(list);
    if (!e.found()) return block;
    for (const Nodes& piece : SyntaxTree::splitCommas(Nodes(list.begin() + e.itemsBegin, list.begin() + e.itemsEnd))) {
        const Nodes item = SyntaxTree::trimmed(piece);
        // An empty name marks an item to leave alone, yet still takes its place, so that names[k]
        // stays the name of item k.
        block.names.push_back(item.empty() || endsWithStar(item) || hasAlias(item) ? QString() : oracleName(item));
    }
    for (int i = e.itemsEnd + 1; i < e.fromEnd; ++i)
        if (startsWithSelect(list[i])) block.derived.push_back(readBlock(list[i].children));
    return block;
}

void ColumnNames::applyBlock(const Block& block, Nodes& list)
{
    // The extent is located anew, since the rewrite may have moved the nodes. The sub-selects are
    // done first: the aliases inserted into the select list below would shift the positions in e.
    const BlockExtent e = locate(list);
    if (!e.found()) return;
    size_t derived = 0;
    for (int i = e.itemsEnd + 1; i < e.fromEnd && derived < block.derived.size(); ++i)
        if (startsWithSelect(list[i])) applyBlock(block.derived[derived++], list[i].children);

    std::vector<Nodes> items = SyntaxTree::splitCommas(Nodes(list.begin() + e.itemsBegin, list.begin() + e.itemsEnd));
    if (items.size() != block.names.size()) return;  // not the statement the names were read from
    for (size_t k = 0; k < items.size(); ++k) {
        const Nodes item = SyntaxTree::trimmed(items[k]);
        // A column that is still plain already gives its own name, while SYSDATE, by now
        // (ORA_SYSDATE()), gets AS "SYSDATE". An item that gained an alias during the rewrite
        // keeps that one.
        if (block.names[k].isEmpty() || isPlainColumn(item) || hasAlias(item)) continue;
        // The alias goes right after the last significant node, ahead of trailing blanks and
        // comments, so that a line comment cannot swallow it.
        const int last = SyntaxTree::prevSignificant(items[k], int(items[k].size()) - 1);
        const QString quoted = quoteName(block.names[k]);
        items[k].insert(items[k].begin() + last + 1, {Node::space(), Node::word(QStringLiteral("AS")), Node::space(),
                                                      Node::leaf(Token::Kind::Quoted, quoted)});
    }
    const Nodes rebuilt = SyntaxTree::joinCommas(items);
    list.erase(list.begin() + e.itemsBegin, list.begin() + e.itemsEnd);
    list.insert(list.begin() + e.itemsBegin, rebuilt.begin(), rebuilt.end());
}

} // namespace data::dialect
