#include "platform/data/dialect/result_columns.h"

#include "platform/data/dialect/syntax_tree.h"
#include "platform/data/dialect/tokenizer.h"

#include <QSet>

namespace data::dialect {
namespace {

const QSet<QString>& textFunctions()
{
    static const QSet<QString> names = {"TO_CHAR", "SUBSTR", "UPPER", "LOWER", "LPAD", "RPAD", "TRIM", "LTRIM",
                                        "RTRIM", "REPLACE", "INITCAP", "CONCAT", "TRANSLATE", "REVERSE",
                                        "REGEXP_REPLACE", "REGEXP_SUBSTR", "CHR", "LISTAGG", "TO_NCHAR"};
    return names;
}

bool castsToText(const Nodes& arguments)
{
    static const QSet<QString> types = {"VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2", "NCHAR", "CLOB", "CHARACTER"};
    for (int k = 0; k + 1 < int(arguments.size()); ++k)
        if (arguments[k].isWord("AS")) {
            const int type = SyntaxTree::nextSignificant(arguments, k + 1);
            if (type >= 0 && arguments[type].isKind(Token::Kind::Word) && types.contains(arguments[type].token.upper()))
                return true;
        }
    return false;
}

bool isText(const Nodes& item)
{
    for (const Node& n : item)
        if (n.isSymbol("||")) return true;
    const int first = SyntaxTree::nextSignificant(item, 0);
    if (first < 0) return false;
    if (item[first].isKind(Token::Kind::String)) return true;
    const int group = SyntaxTree::nextSignificant(item, first + 1);
    if (!item[first].isKind(Token::Kind::Word) || group < 0 || !item[group].isGroup()) return false;
    const QString name = item[first].token.upper();
    // The call is the whole expression: nothing after it but an alias.
    const int after = SyntaxTree::nextSignificant(item, group + 1);
    if (after >= 0 && !item[after].isWord("AS") && !item[after].isKind(Token::Kind::Word)
        && !item[after].isKind(Token::Kind::Quoted))
        return false;
    return textFunctions().contains(name) || (name == "CAST" && castsToText(item[group].children));
}

} // namespace

QList<bool> ResultColumns::textByExpression(const QString& oracleSql)
{
    const Nodes nodes = SyntaxTree::build(Tokenizer::tokenize(oracleSql));
    int select = SyntaxTree::nextSignificant(nodes, 0);
    const Nodes* list = &nodes;
    // (SELECT ...) and WITH ... SELECT: the select list of the query that gives the rows.
    while (select >= 0 && (*list)[select].isGroup()) {
        list = &(*list)[select].children;
        select = SyntaxTree::nextSignificant(*list, 0);
    }
    if (select >= 0 && (*list)[select].isWord("WITH"))
        for (int k = select; k < int(list->size()); ++k)
            if ((*list)[k].isWord("SELECT")) {
                select = k;
                break;
            }
    if (select < 0 || !(*list)[select].isWord("SELECT")) return {};
    int from = select + 1;
    while (from < int(list->size()) && !(*list)[from].isWord("FROM")) ++from;
    int begin = SyntaxTree::nextSignificant(*list, select + 1);
    if (begin >= 0 && ((*list)[begin].isWord("DISTINCT") || (*list)[begin].isWord("UNIQUE") || (*list)[begin].isWord("ALL")))
        ++begin;
    if (begin < 0 || begin >= from) return {};
    QList<bool> columns;
    for (const Nodes& item : SyntaxTree::splitCommas(Nodes(list->begin() + begin, list->begin() + from))) {
        const Nodes t = SyntaxTree::trimmed(item);
        if (!t.empty() && (t.back().isSymbol("*"))) return {};
        columns << isText(t);
    }
    return columns;
}

} // namespace data::dialect
