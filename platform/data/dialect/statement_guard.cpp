#include "platform/data/dialect/statement_guard.h"
#include "platform/data/dialect/function_catalog.h"

#include "platform/data/dialect/refusal.h"
#include "platform/data/dialect/own_tables_scope.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/schema_names.h"
#include "platform/data/dialect/syntax_tree.h"
#include "platform/error/database_error.h"
#include "platform/error/oracle_error.h"

#include <QSet>

namespace data::dialect {
namespace {

// Words that open a parenthesised group without calling anything.
const QSet<QString>& groupKeywords()
{
    static const QSet<QString> words = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "ON", "JOIN", "AS", "THEN", "ELSE",
        "WHEN", "BY", "VALUES", "SET", "HAVING", "BETWEEN", "LIKE", "IS", "CASE", "ALL", "ANY", "SOME", "UNION",
        "INTERSECT", "MINUS", "EXCEPT", "INTO", "USING", "WITH", "OVER", "PARTITION", "DISTINCT", "UNIQUE",
        "PRIOR", "KEY", "CHECK", "REFERENCES", "DEFAULT", "ADD", "MODIFY", "DROP", "GROUP", "KEEP", "PIVOT",
        "UNPIVOT", "FOR", "TABLE", "RETURN", "ORDER", "ESCAPE", "MATCHED", "INSERT", "UPDATE", "ROWS", "RANGE",
        "OF", "RETURNING", "CONNECT", "START", "NOCYCLE"};
    return words;
}

// Column types: NUMBER(15,2) in a definition or in CAST(... AS VARCHAR2(10)) is no call.
const QSet<QString>& typeNames()
{
    static const QSet<QString> words = {"NUMBER", "VARCHAR2", "VARCHAR", "CHAR", "NCHAR", "NVARCHAR2", "RAW",
                                        "FLOAT", "NUMERIC", "DECIMAL", "DEC", "TIMESTAMP", "INTERVAL", "CHARACTER",
                                        "INTEGER", "INT", "SMALLINT"};
    return words;
}

// Characters Oracle's SQL never uses outside literals, which one engine or the other reads as the
// start of something the tokenizer does not see ($$ quoting, [names], `names`, ?1 and @ values).
const QSet<QString>& foreignSymbols()
{
    static const QSet<QString> symbols = {"$", "[", "]", "`", "?", "@", "\\", "{", "}"};
    return symbols;
}

[[noreturn]] void noSuchTable(const QString& name)
{
    throw error::OracleError::make(942, error::Kind::NotFound, QStringLiteral("table or view does not exist"), name);
}

[[noreturn]] void invalidIdentifier(const QString& name)
{
    throw error::OracleError::make(904, error::Kind::NotFound, QStringLiteral("\"%1\": invalid identifier").arg(name));
}

QString unquoted(const QString& part)
{
    if (part.startsWith(u'"')) return part.mid(1, part.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return part;
}

QStringList partsOf(const Node& n)
{
    if (n.kind == Node::Kind::Name) return n.parts;
    if (n.isKind(Token::Kind::Word) || n.isKind(Token::Kind::Quoted)) return {n.token.text};
    return {};
}

QString dotted(const QStringList& parts)
{
    QStringList out;
    for (const QString& p : parts) out << unquoted(p).toUpper();
    return out.join(u'.');
}

// The dialect's own tables and the engines' catalogs. The routines and the role are the
// database builder's to write (OwnTablesScope); the record of temporary tables only the dialect's.
bool isReservedName(const QStringList& parts)
{
    for (const QString& part : parts) {
        const QString name = unquoted(part).toUpper();
        if ((name == QLatin1String("SYS_ROUTINE") || name == QLatin1String("SYS_ROLE")) && !OwnTablesScope::active())
            return true;
        if (name == QLatin1String("SYS_TEMP_TABLE") || name.startsWith(QLatin1String("SQLITE_"))
            || name.startsWith(QLatin1String("PG_")) || name == QLatin1String("INFORMATION_SCHEMA"))
            return true;
    }
    return false;
}

QString wordAt(const Nodes& nodes, int i)
{
    return i >= 0 && nodes[i].isKind(Token::Kind::Word) ? nodes[i].token.upper() : QString();
}

class Walker {
public:
    Walker(const SchemaCatalog& catalog, const QString& verb, bool createsIndex = false)
        : catalog_(catalog), verb_(verb), createsIndex_(createsIndex)
    {
    }

    void walk(const Nodes& list) const
    {
        for (int i = 0; i < int(list.size()); ++i) {
            const Node& n = list[i];
            if (n.isGroup()) {
                walk(n.children);
                continue;
            }
            if (n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Symbol && foreignSymbols().contains(n.token.text))
                throw error::OracleError::make(911, error::Kind::Failed, QStringLiteral("invalid character"), n.token.text);
            // A colon stands only before a bind name: x::type is PostgreSQL's cast.
            if (n.isSymbol(":"))
                throw error::OracleError::make(911, error::Kind::Failed, QStringLiteral("invalid character"),
                                               QStringLiteral(":: is PostgreSQL's cast; write CAST(... AS ...)"));
            // E'...', X'...', q'[...]': prefixed literals the tokenizer does not read as the engine does.
            static const QSet<QString> prefixes = {"E", "X", "B", "Q", "NQ", "U"};
            if (n.isKind(Token::Kind::Word) && i + 1 < int(list.size()) && list[i + 1].isKind(Token::Kind::String)
                && prefixes.contains(n.token.upper()))
                Refusal::notSupported(n.token.text + QStringLiteral("'...' literals"));
            const QStringList parts = partsOf(n);
            if (parts.isEmpty()) continue;
            const int next = SyntaxTree::nextSignificant(list, i + 1);
            if (next >= 0 && list[next].isGroup() && isCall(list, i, next)) checkFunction(n, parts);
            else if (isReservedName(parts)) noSuchTable(dotted(parts));
            if (n.isWord("INTO") && (verb_ == QLatin1String("SELECT") || verb_ == QLatin1String("WITH")))
                Refusal::notSupported(QStringLiteral("SELECT ... INTO"));
        }
    }

    void checkFunction(const Node& n, const QStringList& parts) const
    {
        if (parts.size() == 1 && n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Word
            && (FunctionCatalog::isOracleFunction(n.token.upper()) || catalog_.hasRoutine(n.token.upper())))
            return;
        if (parts.size() > 1 && SchemaNames::isSchema(parts.first()) && catalog_.hasRoutine(SchemaNames::map(parts)))
            return;
        invalidIdentifier(dotted(parts));
    }

private:
    // Whether the name at `at`, followed by the group at `group`, calls a function.
    bool isCall(const Nodes& list, int at, int group) const
    {
        const Node& n = list[at];
        if (n.kind == Node::Kind::Leaf && groupKeywords().contains(n.token.upper()) && n.token.kind == Token::Kind::Word)
            return false;
        // B.X(+): Oracle's outer join mark after a column.
        const int inside = SyntaxTree::nextSignificant(list[group].children, 0);
        if (inside >= 0 && list[group].children[inside].isSymbol("+")
            && SyntaxTree::nextSignificant(list[group].children, inside + 1) < 0)
            return false;
        const int prev = SyntaxTree::prevSignificant(list, at - 1);
        const QString before = wordAt(list, prev);
        // A table or view with its columns: INSERT INTO t (...), CREATE TABLE t (...), REFERENCES t (...),
        // CREATE VIEW v (...), CREATE INDEX i ON t (...).
        if (before == QLatin1String("INTO") || before == QLatin1String("TABLE") || before == QLatin1String("REFERENCES")
            || before == QLatin1String("VIEW") || (before == QLatin1String("ON") && createsIndex_))
            return false;
        // A type after CAST's AS or after a column's name (a word that is no keyword).
        const bool afterColumn = prev >= 0
            && ((list[prev].isKind(Token::Kind::Word) && !groupKeywords().contains(before))
                || list[prev].isKind(Token::Kind::Quoted));
        if (n.isKind(Token::Kind::Word) && typeNames().contains(n.token.upper())
            && (before == QLatin1String("AS") || afterColumn))
            return false;
        // WITH q (a, b) AS (...): a sub-query's column names, followed by AS and the sub-query.
        const int as = SyntaxTree::nextSignificant(list, group + 1);
        const int query = as < 0 ? -1 : SyntaxTree::nextSignificant(list, as + 1);
        if ((before == QLatin1String("WITH") || (prev >= 0 && list[prev].isSymbol(","))) && wordAt(list, as) == "AS"
            && query >= 0 && list[query].isGroup())
            return false;
        return true;
    }

    const SchemaCatalog& catalog_;
    QString verb_;
    bool createsIndex_;  // CREATE [UNIQUE|BITMAP] INDEX name ON table (...)
};

void checkVerb(const Nodes& nodes)
{
    const int first = SyntaxTree::nextSignificant(nodes, 0);
    if (first < 0) return;
    if (nodes[first].isGroup()) return;  // (SELECT ...) UNION ...: the walk checks what is inside
    const QString verb = wordAt(nodes, first);
    const int second = SyntaxTree::nextSignificant(nodes, first + 1);
    const QString object = wordAt(nodes, second);
    static const QSet<QString> run = {"SELECT", "WITH", "UPDATE", "DELETE", "CREATE", "TRUNCATE",
                                      "COMMIT", "ROLLBACK", "SAVEPOINT"};
    static const QSet<QString> oracleOnly = {"LOCK", "GRANT", "REVOKE", "COMMENT", "RENAME", "ANALYZE", "AUDIT",
                                             "NOAUDIT", "EXPLAIN", "FLASHBACK", "PURGE", "CALL", "SET", "MERGE",
                                             "ASSOCIATE", "DISASSOCIATE"};
    if (verb == QLatin1String("INSERT")) {
        if (object != QLatin1String("INTO") && object != QLatin1String("ALL") && object != QLatin1String("FIRST"))
            throw error::OracleError::make(925, error::Kind::Failed, QStringLiteral("missing INTO keyword"));
    } else if (verb == QLatin1String("UPDATE") && object == QLatin1String("OR")) {
        Refusal::notOracle(QStringLiteral("UPDATE OR"));
    } else if (verb == QLatin1String("DROP")) {
        if (object != QLatin1String("TABLE") && object != QLatin1String("VIEW") && object != QLatin1String("INDEX"))
            Refusal::notSupported(QStringLiteral("DROP ") + object);
    } else if (verb == QLatin1String("ALTER")) {
        // A password must never reach the server (nor its log): no ALTER USER here at all.
        if (object == QLatin1String("USER"))
            throw error::OracleError::make(1031, error::Kind::Failed, QStringLiteral("insufficient privileges"),
                                           QStringLiteral("ALTER USER is the database administrator's"));
        if (object != QLatin1String("TABLE")) Refusal::notSupported(QStringLiteral("ALTER ") + object);
    } else if (oracleOnly.contains(verb)) {
        Refusal::notSupported(verb);
    } else if (!run.contains(verb)) {
        Refusal::notOracle(verb.isEmpty() ? SyntaxTree::render(nodes[first]).left(20) : verb);
    }
}

} // namespace

void StatementGuard::check(const Tokens& statement, const SchemaCatalog& catalog)
{
    const Nodes nodes = SyntaxTree::build(statement);
    checkVerb(nodes);
    const int first = SyntaxTree::nextSignificant(nodes, 0);
    const QString verb = first >= 0 && nodes[first].isGroup() ? QStringLiteral("SELECT") : wordAt(nodes, first);
    bool createsIndex = false;
    for (int i = first, k = 0; verb == QLatin1String("CREATE") && i >= 0 && k < 3;
         i = SyntaxTree::nextSignificant(nodes, i + 1), ++k)
        createsIndex = createsIndex || wordAt(nodes, i) == QLatin1String("INDEX");
    Walker(catalog, verb, createsIndex).walk(nodes);
}

void StatementGuard::checkCall(const Tokens& call, const SchemaCatalog& catalog)
{
    const Nodes nodes = SyntaxTree::trimmed(SyntaxTree::build(call));
    if (nodes.empty()) return;
    const QStringList parts = partsOf(nodes.front());
    if (parts.isEmpty()) Refusal::notOracle(SyntaxTree::render(nodes.front()).left(20));
    const Walker walker(catalog, QStringLiteral("CALL"));
    walker.checkFunction(nodes.front(), parts);
    walker.walk(Nodes(nodes.begin() + 1, nodes.end()));
}

} // namespace data::dialect
