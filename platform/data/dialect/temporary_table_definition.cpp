#include "platform/data/dialect/temporary_table_definition.h"

#include "platform/data/dialect/syntax_tree.h"
#include "platform/data/dialect/tokenizer.h"

#include <QSet>

namespace data::dialect {
namespace {

// Inside the column list: names, types with their sizes, NOT NULL, DEFAULT with literals or the
// dialect's own functions (ORA_..., pg_temp.ora_..., orafce's oracle.*), constraints on the
// columns. Anything that would run a query or a statement is refused.
bool columnsAreSafe(const Nodes& list)
{
    for (int i = 0; i < int(list.size()); ++i) {
        const Node& n = list[i];
        if (n.isGroup()) {
            if (!columnsAreSafe(n.children)) return false;
            continue;
        }
        if (n.kind == Node::Kind::Name) {
            // Only the dialect's own session functions and orafce's Oracle functions are qualified here.
            const QString name = n.parts.join(u'.').toLower();
            if (!name.startsWith(QLatin1String("pg_temp.ora_")) && !name.startsWith(QLatin1String("oracle.")))
                return false;
            continue;
        }
        if (n.token.kind == Token::Kind::Symbol && (n.token.text == u';' || n.token.text == u'$'
                                                    || n.token.text == u'[' || n.token.text == u'`'))
            return false;
        if (n.token.kind != Token::Kind::Word) continue;
        const QString word = n.token.upper();
        static const QSet<QString> forbidden = {"SELECT", "WITH", "VALUES", "AS", "INSERT", "UPDATE", "DELETE"};
        if (forbidden.contains(word)) return false;
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        if (next < 0 || !list[next].isGroup()) continue;
        // A word before parentheses: a type's size, a constraint's columns or expression, or one
        // of the dialect's own functions; never another function.
        static const QSet<QString> opening = {"NUMBER", "VARCHAR2", "VARCHAR", "CHAR", "NCHAR", "NVARCHAR2", "RAW",
                                              "FLOAT", "NUMERIC", "DECIMAL", "DEC", "TIMESTAMP", "CHARACTER",
                                              "CHECK", "KEY", "UNIQUE", "DEFAULT", "IN", "AND", "OR", "NOT", "LOCALTIMESTAMP"};
        const int prev = SyntaxTree::prevSignificant(list, i - 1);
        if (!opening.contains(word) && !word.startsWith(QLatin1String("ORA_")) && !(prev >= 0 && list[prev].isWord("REFERENCES")))
            return false;
    }
    return true;
}

} // namespace

bool TemporaryTableDefinition::isValid(const QString& ddl)
{
    const Nodes nodes = SyntaxTree::trimmed(SyntaxTree::build(Tokenizer::tokenize(ddl)));
    static const char* const head[] = {"CREATE", "TEMP", "TABLE", "IF", "NOT", "EXISTS"};
    int at = -1;
    for (const char* word : head) {
        at = SyntaxTree::nextSignificant(nodes, at + 1);
        if (at < 0 || !nodes[at].isWord(word)) return false;
    }
    const int name = SyntaxTree::nextSignificant(nodes, at + 1);
    if (name < 0 || !(nodes[name].isKind(Token::Kind::Word) || nodes[name].isKind(Token::Kind::Quoted))) return false;
    const int columns = SyntaxTree::nextSignificant(nodes, name + 1);
    if (columns < 0 || !nodes[columns].isGroup() || !nodes[columns].closed) return false;
    if (SyntaxTree::nextSignificant(nodes, columns + 1) >= 0) return false;
    return columnsAreSafe(nodes[columns].children);
}

QString TemporaryTableDefinition::skippedMessage(const QString& name)
{
    return QStringLiteral("Temporary table %1 skipped: its definition in SYS_TEMP_TABLE is not one CREATE TEMP TABLE")
        .arg(name);
}

} // namespace data::dialect
