#include "platform/data/dialect/expression_rewriter.h"

#include "platform/data/dialect/schema_names.h"

#include <QSet>

#include <algorithm>
#include <optional>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;

const QSet<QString>& keywords()
{
    static const QSet<QString> set = {
        "SELECT", "FROM", "WHERE", "AND", "OR", "NOT", "IN", "EXISTS", "ON", "JOIN", "INNER", "LEFT",
        "RIGHT", "FULL", "OUTER", "CROSS", "NATURAL", "AS", "THEN", "ELSE", "WHEN", "BY", "VALUES", "SET",
        "HAVING", "BETWEEN", "LIKE", "IS", "CASE", "END", "ALL", "ANY", "SOME", "UNION", "INTERSECT",
        "MINUS", "EXCEPT", "GROUP", "ORDER", "INTO", "UPDATE", "DELETE", "INSERT", "DISTINCT", "USING",
        "WITH", "OVER", "PARTITION", "NULL", "ASC", "DESC", "NULLS", "FIRST", "LAST", "ESCAPE", "PRIOR",
        "CONNECT", "START", "FOR", "LIMIT", "OFFSET", "RETURNING", "WITHIN", "TABLE", "INDEX", "CREATE",
        "DROP", "ALTER", "DEFAULT", "PRIMARY", "KEY", "UNIQUE", "CHECK", "REFERENCES", "CONSTRAINT"};
    return set;
}

bool isKeyword(const Node& n)
{
    return n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Word && keywords().contains(n.token.upper());
}

bool isNameLike(const Node& n)
{
    return n.kind == Node::Kind::Name
        || (n.kind == Node::Kind::Leaf && (n.token.kind == Token::Kind::Word || n.token.kind == Token::Kind::Quoted)
            && !isKeyword(n));
}

QString unquoted(const QString& part)
{
    if (part.startsWith(u'"')) return part.mid(1, part.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return part.toUpper();
}

// Oracle function → the function registered on every connection.
const QHash<QString, QString>& renamedFunctions()
{
    static const QHash<QString, QString> map = {
        {"NVL", "ORA_NVL"}, {"NVL2", "ORA_NVL2"}, {"DECODE", "ORA_DECODE"}, {"TRUNC", "ORA_TRUNC"},
        {"TO_CHAR", "ORA_TO_CHAR"}, {"TO_DATE", "ORA_TO_DATE"}, {"TO_NUMBER", "ORA_TO_NUMBER"},
        {"SUBSTR", "ORA_SUBSTR"}, {"INSTR", "ORA_INSTR"}, {"LPAD", "ORA_LPAD"}, {"RPAD", "ORA_RPAD"},
        {"REPLACE", "ORA_REPLACE"}, {"TRIM", "ORA_TRIM"}, {"LTRIM", "ORA_LTRIM"}, {"RTRIM", "ORA_RTRIM"},
        {"MOD", "ORA_MOD"}, {"LENGTH", "ORA_LENGTH"}, {"INITCAP", "ORA_INITCAP"}, {"UPPER", "ORA_UPPER"},
        {"LOWER", "ORA_LOWER"}, {"CHR", "CHAR"}, {"ASCII", "UNICODE"}, {"GREATEST", "MAX"}, {"LEAST", "MIN"},
        {"ADD_MONTHS", "ORA_ADD_MONTHS"}, {"LAST_DAY", "ORA_LAST_DAY"}, {"CONCAT", "ORA_CONCAT"},
        {"ROUND", "ORA_ROUND"}};
    return map;
}

Type typeOfFunction(const QString& name)
{
    static const QSet<QString> dates = {"ORA_SYSDATE", "ORA_TO_DATE", "ORA_ADD_MONTHS", "ORA_LAST_DAY"};
    static const QSet<QString> numbers = {"ORA_TO_NUMBER", "COUNT", "SUM", "AVG", "ORA_MOD", "ORA_LENGTH",
                                          "ORA_INSTR", "ROW_NUMBER", "RANK", "DENSE_RANK", "ABS", "ORA_ROUND"};
    static const QSet<QString> texts = {"ORA_TO_CHAR", "ORA_SUBSTR", "ORA_UPPER", "ORA_LOWER", "ORA_LPAD",
                                        "ORA_RPAD", "ORA_TRIM", "ORA_LTRIM", "ORA_RTRIM", "ORA_REPLACE",
                                        "ORA_CONCAT", "ORA_INITCAP", "ORA_LISTAGG", "ORA_CAST_TEXT", "ORA_USER"};
    if (dates.contains(name)) return Type::Date;
    if (numbers.contains(name)) return Type::Number;
    if (texts.contains(name)) return Type::Text;
    return Type::Unknown;
}

// Functions whose result has the type of their first argument.
bool followsFirstArgument(const QString& name)
{
    static const QSet<QString> set = {"ORA_TRUNC", "ORA_NVL", "COALESCE", "MAX", "MIN", "ORA_DECODE"};
    return set.contains(name);
}

int matchingCase(const Nodes& list, int end)
{
    int depth = 0;
    for (int i = end; i >= 0; --i) {
        if (list[i].isWord("END")) ++depth;
        else if (list[i].isWord("CASE") && --depth == 0) return i;
    }
    return -1;
}

int matchingEnd(const Nodes& list, int start)
{
    int depth = 0;
    for (int i = start; i < int(list.size()); ++i) {
        if (list[i].isWord("CASE")) ++depth;
        else if (list[i].isWord("END") && --depth == 0) return i;
    }
    return -1;
}

bool isComparison(const Node& n)
{
    if (n.kind != Node::Kind::Leaf || n.token.kind != Token::Kind::Symbol) return false;
    static const QSet<QString> ops = {"=", "<>", "!=", "^=", "<", ">", "<=", ">="};
    return ops.contains(n.token.text);
}

bool isPlainOperand(const Node& n)
{
    return n.isKind(Token::Kind::String) || n.isKind(Token::Kind::Parameter);
}

// Where a query block's FROM clause runs, so that a table after a comma is known as a FROM item,
// and which bare table names the block already uses as aliases.
class FromScope {
public:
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
            claimed_.clear();
        } else if (ends.contains(word)) {
            inFrom_ = false;
        }
    }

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
        if (claimed_.contains(bare.toUpper())) return false;
        claimed_.insert(bare.toUpper());
        return true;
    }

private:
    bool inFrom_ = false;
    QSet<QString> claimed_;
};

bool hasAlias(const Nodes& list, int next)
{
    if (next < 0) return false;
    const Node& n = list[next];
    return n.isKind(Token::Kind::Quoted) || n.isWord("AS") || (n.isKind(Token::Kind::Word) && !isKeyword(n));
}

} // namespace

PrimarySpan primaryForward(const Nodes& list, int start)
{
    int s = SyntaxTree::nextSignificant(list, start);
    if (s < 0) return {};
    const Node& n = list[s];
    if ((n.isSymbol("-") || n.isSymbol("+"))) {
        PrimarySpan inner = primaryForward(list, s + 1);
        return inner.valid() ? PrimarySpan{s, inner.end} : PrimarySpan{};
    }
    if (n.isWord("CASE")) {
        int e = matchingEnd(list, s);
        return e < 0 ? PrimarySpan{} : PrimarySpan{s, e};
    }
    if (isNameLike(n)) {
        int g = SyntaxTree::nextSignificant(list, s + 1);
        if (g >= 0 && list[g].isGroup()) return {s, g};
    }
    if (isKeyword(n) && !n.isWord("NULL")) return {};
    if (n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Symbol) return {};
    return {s, s};
}

PrimarySpan primaryBackward(const Nodes& list, int last)
{
    int e = SyntaxTree::prevSignificant(list, last);
    if (e < 0) return {};
    const Node& n = list[e];
    if (n.isWord("END")) {
        int b = matchingCase(list, e);
        return b < 0 ? PrimarySpan{} : PrimarySpan{b, e};
    }
    if (n.isGroup()) {
        int f = SyntaxTree::prevSignificant(list, e - 1);
        if (f >= 0 && isNameLike(list[f])) return {f, e};
        return {e, e};
    }
    if (isKeyword(n) && !n.isWord("NULL")) return {};
    if (n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Symbol) return {};
    return {e, e};
}

ExpressionRewriter::ExpressionRewriter(Context context) : context_(context) {}

void ExpressionRewriter::rewrite(Nodes& statement)
{
    mapNames(statement);
    nameCompoundColumns(statement);
    rewriteFunctions(statement);
    divideAsDecimals(statement);
    orderNulls(statement);
    collectTables(statement);
    convertComparisons(statement);
    rewriteConcatenation(statement);
}

Node ExpressionRewriter::call(const QString& function, Nodes arguments)
{
    // One node for the call, so the caller's indices stay valid; the extra parentheses are harmless.
    return Node::group({Node::word(function), Node::group(std::move(arguments))});
}

QString ExpressionRewriter::tableName(const Node& node)
{
    if (node.kind == Node::Kind::Name) return unquoted(node.parts.last());
    if (node.kind == Node::Kind::Leaf) return unquoted(node.token.text);
    return {};
}

void ExpressionRewriter::mapNames(Nodes& list) const
{
    static const QSet<QString> tableKeywords = {"FROM", "JOIN", "INTO", "UPDATE", "TABLE", "DELETE", "REFERENCES"};
    const SchemaCatalog& catalog = SchemaCatalog::instance();
    FromScope from;
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup()) { mapNames(n.children); continue; }
        from.step(n);
        if (n.kind != Node::Kind::Name || !SchemaNames::isSchema(n.parts.first())) continue;

        const int prev = SyntaxTree::prevSignificant(list, i - 1);
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        const bool tableContext = prev >= 0
            && ((list[prev].kind == Node::Kind::Leaf && tableKeywords.contains(list[prev].token.upper()))
                || (context_ == Context::CreateIndex && list[prev].isWord("ON")));
        const bool followedByArguments = next >= 0 && list[next].isGroup();
        const QString twoParts = SchemaNames::map(n.parts.mid(0, 2));
        bool routine;
        if (n.parts.size() >= 3) routine = !catalog.hasTable(twoParts);
        else if (tableContext) routine = false;
        else if (followedByArguments) routine = true;
        else routine = catalog.hasRoutine(twoParts) && !catalog.hasTable(twoParts);

        if (routine) {
            n = Node::word(SchemaNames::map(n.parts));
            if (!followedByArguments) list.insert(list.begin() + i + 1, Node::group({}));
        } else if (n.parts.size() >= 3) {
            // schema.table.column: the table goes by its bare name (see the alias below).
            n.parts = n.parts.mid(1);
        } else {
            const QString bare = n.parts[1];
            n = Node::word(twoParts);
            // Oracle lets an unaliased table be named by its bare name (EMPRESA.CODIGO_EMPRESA for
            // ORVEL_FIS.EMPRESA); the mapped table gets that name as its alias.
            if (from.isTableItem(list, prev) && !hasAlias(list, next) && from.claim(bare))
                list.insert(list.begin() + i + 1, {Node::space(), Node::leaf(bare.startsWith(u'"') ? Token::Kind::Quoted
                                                                                                 : Token::Kind::Word,
                                                                             bare)});
        }
    }
}

void ExpressionRewriter::nameCompoundColumns(Nodes& list) const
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
    int end = begin;
    while (end < compound && !list[end].isWord("FROM")) ++end;
    if (begin >= end) return;
    ++begin;
    for (int d = SyntaxTree::nextSignificant(list, begin); d >= 0 && d < end
         && (list[d].isWord("DISTINCT") || list[d].isWord("UNIQUE") || list[d].isWord("ALL"));
         d = SyntaxTree::nextSignificant(list, d + 1))
        begin = d + 1;
    // The ORDER BY of a compound select names the first select's result columns, which SQLite
    // matches only against aliases: a qualified column (ES.DESCRICAO) is aliased by its own name.
    std::vector<Nodes> items = SyntaxTree::splitCommas(Nodes(list.begin() + begin, list.begin() + end));
    for (Nodes& item : items) {
        const int last = SyntaxTree::prevSignificant(item, int(item.size()) - 1);
        if (last < 0 || SyntaxTree::nextSignificant(item, 0) != last || item[last].kind != Node::Kind::Name
            || item[last].parts.size() != 2)
            continue;
        const QString column = item[last].parts.last();
        item.insert(item.begin() + last + 1,
                    {Node::space(), Node::leaf(column.startsWith(u'"') ? Token::Kind::Quoted : Token::Kind::Word, column)});
    }
    Nodes rebuilt = SyntaxTree::joinCommas(items);
    list.erase(list.begin() + begin, list.begin() + end);
    list.insert(list.begin() + begin, rebuilt.begin(), rebuilt.end());
}

namespace {
// A call's argument group at `args` that starts with DISTINCT and is followed by OVER.
bool isDistinctWindow(const Nodes& list, int args)
{
    const int first = SyntaxTree::nextSignificant(list[args].children, 0);
    const int after = SyntaxTree::nextSignificant(list, args + 1);
    return first >= 0 && list[args].children[first].isWord("DISTINCT") && after >= 0 && list[after].isWord("OVER");
}
} // namespace

void ExpressionRewriter::rewriteFunctions(Nodes& list) const
{
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup()) { rewriteFunctions(n.children); continue; }
        if (n.isKind(Token::Kind::String) && n.token.text == QLatin1String("''")) {
            n = Node::word(QStringLiteral("NULL"));  // Oracle's empty text is null
            continue;
        }
        if (n.kind != Node::Kind::Leaf || n.token.kind != Token::Kind::Word) continue;
        const QString word = n.token.upper();
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        const bool hasArguments = next >= 0 && list[next].isGroup();
        if (!hasArguments && (word == "SYSDATE" || word == "CURRENT_DATE" || word == "SYSTIMESTAMP")) {
            n = call(QStringLiteral("ORA_SYSDATE"), {});
        } else if (!hasArguments && word == "USER") {
            n = call(QStringLiteral("ORA_USER"), {});
        } else if (word == "MINUS") {
            n = Node::word(QStringLiteral("EXCEPT"));
        } else if (hasArguments && word == "COUNT" && isDistinctWindow(list, next)) {
            // COUNT(DISTINCT x) OVER (...): a window function of our own, without the DISTINCT.
            Nodes& arguments = list[next].children;
            arguments.erase(arguments.begin() + SyntaxTree::nextSignificant(arguments, 0));
            n = Node::word(QStringLiteral("ORA_COUNT_DISTINCT"));
        } else if (hasArguments && word == "LISTAGG") {
            rewriteListagg(list, i);
        } else if (hasArguments && word == "CAST") {
            rewriteCast(list, i, next);
        } else if (hasArguments && renamedFunctions().contains(word)) {
            n = Node::word(renamedFunctions().value(word));
        }
    }
}

void ExpressionRewriter::rewriteListagg(Nodes& list, int at) const
{
    const int args = SyntaxTree::nextSignificant(list, at + 1);
    rewriteFunctions(list[args].children);
    std::vector<Nodes> items = SyntaxTree::splitCommas(list[args].children);
    Nodes arguments = items.front();
    arguments.push_back(Node::symbol(QStringLiteral(",")));
    if (items.size() > 1) arguments.insert(arguments.end(), items[1].begin(), items[1].end());
    else arguments.push_back(Node::word(QStringLiteral("NULL")));
    int last = args;

    const int within = SyntaxTree::nextSignificant(list, args + 1);
    const int group = within >= 0 && list[within].isWord("WITHIN") ? SyntaxTree::nextSignificant(list, within + 1) : -1;
    const int order = group >= 0 && list[group].isWord("GROUP") ? SyntaxTree::nextSignificant(list, group + 1) : -1;
    if (order >= 0 && list[order].isGroup()) {
        last = order;
        Nodes keys = list[order].children;
        rewriteFunctions(keys);
        const int by = SyntaxTree::nextSignificant(keys, SyntaxTree::nextSignificant(keys, 0) + 1);
        for (Nodes key : SyntaxTree::splitCommas(Nodes(keys.begin() + by + 1, keys.end()))) {
            key = SyntaxTree::trimmed(key);
            bool descending = false;
            std::optional<bool> nullsFirst;
            while (!key.empty()) {
                const Node& w = key.back();
                if (w.isWord("DESC")) descending = true;
                else if (w.isWord("FIRST") || w.isWord("LAST")) nullsFirst = w.isWord("FIRST");
                else if (!w.isWord("ASC") && !w.isWord("NULLS")) break;
                key.pop_back();
                key = SyntaxTree::trimmed(key);
            }
            const int flags = (descending ? 1 : 0) + (nullsFirst.value_or(descending) ? 2 : 0);
            arguments.push_back(Node::symbol(QStringLiteral(",")));
            arguments.insert(arguments.end(), key.begin(), key.end());
            arguments.push_back(Node::symbol(QStringLiteral(",")));
            arguments.push_back(Node::leaf(Token::Kind::Number, QString::number(flags)));
        }
    }
    list.erase(list.begin() + at + 1, list.begin() + last + 1);
    list[at] = call(QStringLiteral("ORA_LISTAGG"), std::move(arguments));
}

void ExpressionRewriter::rewriteCast(Nodes& list, int at, int group) const
{
    Nodes& inner = list[group].children;
    rewriteFunctions(inner);
    int as = -1;
    for (int k = 0; k < int(inner.size()); ++k)
        if (inner[k].isWord("AS")) as = k;
    if (as < 0) return;
    const int typeAt = SyntaxTree::nextSignificant(inner, as + 1);
    if (typeAt < 0) return;
    const QString type = inner[typeAt].token.upper();
    const int sizeAt = SyntaxTree::nextSignificant(inner, typeAt + 1);
    QStringList size;
    if (sizeAt >= 0 && inner[sizeAt].isGroup())
        for (const Nodes& n : SyntaxTree::splitCommas(inner[sizeAt].children))
            size << SyntaxTree::render(SyntaxTree::trimmed(n)).trimmed();
    Nodes expression(inner.begin(), inner.begin() + as);
    auto withArgument = [&](const QString& value) {
        Nodes args = expression;
        args.push_back(Node::symbol(QStringLiteral(",")));
        args.push_back(value.isEmpty() ? Node::word(QStringLiteral("NULL")) : Node::leaf(Token::Kind::Number, value));
        return args;
    };
    static const QSet<QString> texts = {"VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2", "NCHAR", "CHARACTER"};
    static const QSet<QString> numbers = {"NUMBER", "NUMERIC", "DECIMAL", "INTEGER", "INT", "SMALLINT"};
    Node replacement;
    if (texts.contains(type)) {
        replacement = call(QStringLiteral("ORA_CAST_TEXT"), withArgument(size.value(0)));
    } else if (numbers.contains(type)) {
        const bool integral = type.startsWith(QLatin1String("INT")) || type == "SMALLINT" || size.size() == 1;
        replacement = call(QStringLiteral("ORA_CAST_NUMBER"), withArgument(integral ? QStringLiteral("0") : size.value(1)));
    } else if (type == "DATE") {
        replacement = call(QStringLiteral("ORA_TO_DATE"), expression);
    } else {
        return;
    }
    list.erase(list.begin() + at + 1, list.begin() + group + 1);
    list[at] = std::move(replacement);
}

void ExpressionRewriter::divideAsDecimals(Nodes& list) const
{
    // Oracle divides as decimals (7 / 2 is 3.5), SQLite truncates between integers. Division binds
    // to the left, so `a * 1.0 / b` turns exactly the dividend into a real number.
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[i].isGroup()) divideAsDecimals(list[i].children);
        else if (list[i].isSymbol("/")) {
            list.insert(list.begin() + i, {Node::symbol(QStringLiteral("*")), Node::leaf(Token::Kind::Number, QStringLiteral("1.0"))});
            i += 2;
        }
    }
}

void ExpressionRewriter::orderNulls(Nodes& list) const
{
    static const QSet<QString> ends = {"LIMIT", "OFFSET", "FETCH", "FOR", "ROWS", "RANGE", "GROUPS",
                                       "UNION", "INTERSECT", "EXCEPT", "MINUS"};
    for (Node& n : list)
        if (n.isGroup()) orderNulls(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isWord("ORDER")) continue;
        const int by = SyntaxTree::nextSignificant(list, i + 1);
        if (by < 0 || !list[by].isWord("BY")) continue;
        int end = by + 1;
        while (end < int(list.size()) && !list[end].isSymbol(";")
               && !(list[end].kind == Node::Kind::Leaf && list[end].token.kind == Token::Kind::Word
                    && ends.contains(list[end].token.upper())))
            ++end;
        std::vector<Nodes> items = SyntaxTree::splitCommas(Nodes(list.begin() + by + 1, list.begin() + end));
        for (Nodes& item : items) {
            const int last = SyntaxTree::prevSignificant(item, int(item.size()) - 1);
            if (last < 0) continue;
            bool hasNulls = false;
            for (const Node& part : item) hasNulls = hasNulls || part.isWord("NULLS");
            if (hasNulls) continue;
            const bool descending = item[last].isWord("DESC");
            item.insert(item.begin() + last + 1,
                        {Node::space(), Node::word(QStringLiteral("NULLS")), Node::space(),
                         Node::word(descending ? QStringLiteral("FIRST") : QStringLiteral("LAST"))});
        }
        Nodes rebuilt = SyntaxTree::joinCommas(items);
        list.erase(list.begin() + by + 1, list.begin() + end);
        list.insert(list.begin() + by + 1, rebuilt.begin(), rebuilt.end());
        i = by + int(rebuilt.size());
    }
}

void ExpressionRewriter::collectTables(const Nodes& list)
{
    const SchemaCatalog& catalog = SchemaCatalog::instance();
    for (int i = 0; i < int(list.size()); ++i) {
        const Node& n = list[i];
        if (n.isGroup()) { collectTables(n.children); continue; }
        if (!isNameLike(n) || (n.kind == Node::Kind::Name && n.parts.size() > 2)) continue;
        const QString table = tableName(n);
        if (!catalog.hasTable(table)) continue;
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        if (next >= 0 && list[next].isGroup()) continue;  // a function of the same name
        if (!tables_.contains(table)) tables_ << table;
        aliases_.insert(table, table);
        if (next >= 0 && list[next].kind == Node::Kind::Leaf && list[next].token.kind == Token::Kind::Word
            && !isKeyword(list[next]))
            aliases_.insert(list[next].token.upper(), table);
    }
}

SchemaCatalog::Type ExpressionRewriter::columnType(const QString& qualifier, const QString& column) const
{
    const SchemaCatalog& catalog = SchemaCatalog::instance();
    if (!qualifier.isEmpty()) {
        const QString table = aliases_.value(qualifier.toUpper());
        return table.isEmpty() ? Type::Unknown : catalog.columnType(table, column);
    }
    Type found = Type::Unknown;
    for (const QString& table : tables_) {
        const Type t = catalog.columnType(table, column);
        if (t == Type::Unknown) continue;
        if (found != Type::Unknown && found != t) return Type::Unknown;  // ambiguous
        found = t;
    }
    return found;
}

SchemaCatalog::Type ExpressionRewriter::typeOf(const Nodes& expression) const
{
    const Nodes e = SyntaxTree::trimmed(expression);
    if (e.empty()) return Type::Unknown;
    const Node& first = e.front();
    if (e.size() == 1) {
        if (first.isKind(Token::Kind::Number)) return Type::Number;
        if (first.isKind(Token::Kind::String)) return Type::Text;
        if (first.kind == Node::Kind::Name && first.parts.size() == 2)
            return columnType(unquoted(first.parts[0]), unquoted(first.parts[1]));
        if (isNameLike(first) && first.kind == Node::Kind::Leaf) return columnType({}, unquoted(first.token.text));
        if (first.isGroup()) return typeOf(first.children);
        return Type::Unknown;
    }
    const int g = SyntaxTree::nextSignificant(e, 1);
    if (first.kind == Node::Kind::Leaf && first.token.kind == Token::Kind::Word && g == int(e.size()) - 1
        && e[g].isGroup()) {
        const QString name = first.token.upper();
        if (followsFirstArgument(name)) return typeOf(SyntaxTree::splitCommas(e[g].children).front());
        return typeOfFunction(name);
    }
    return Type::Unknown;
}

void ExpressionRewriter::convertOperand(Node& operand, SchemaCatalog::Type type) const
{
    if (!isPlainOperand(operand)) return;
    if (type == Type::Date) operand = call(QStringLiteral("ORA_TO_DATE"), {operand});
    else if (type == Type::Number) operand = call(QStringLiteral("ORA_TO_NUMBER"), {operand});
}

void ExpressionRewriter::convertAt(Nodes& list, int op) const
{
    const PrimarySpan left = primaryBackward(list, op - 1);
    const PrimarySpan right = primaryForward(list, op + 1);
    if (!left.valid() || !right.valid()) return;
    if (left.begin == left.end && isPlainOperand(list[left.begin]))
        convertOperand(list[left.begin], typeOf(right.nodes(list)));
    else if (right.begin == right.end && isPlainOperand(list[right.begin]))
        convertOperand(list[right.begin], typeOf(left.nodes(list)));
}

void ExpressionRewriter::convertBetween(Nodes& list, int at) const
{
    int subject = SyntaxTree::prevSignificant(list, at - 1);
    if (subject >= 0 && list[subject].isWord("NOT")) subject = SyntaxTree::prevSignificant(list, subject - 1);
    const PrimarySpan left = primaryBackward(list, subject);
    const PrimarySpan low = primaryForward(list, at + 1);
    if (!left.valid() || !low.valid()) return;
    const int andAt = SyntaxTree::nextSignificant(list, low.end + 1);
    if (andAt < 0 || !list[andAt].isWord("AND")) return;
    const PrimarySpan high = primaryForward(list, andAt + 1);
    const Type type = typeOf(left.nodes(list));
    if (low.begin == low.end) convertOperand(list[low.begin], type);
    if (high.valid() && high.begin == high.end) convertOperand(list[high.begin], type);
}

void ExpressionRewriter::convertIn(Nodes& list, int at) const
{
    const int group = SyntaxTree::nextSignificant(list, at + 1);
    if (group < 0 || !list[group].isGroup()) return;
    int subject = SyntaxTree::prevSignificant(list, at - 1);
    if (subject >= 0 && list[subject].isWord("NOT")) subject = SyntaxTree::prevSignificant(list, subject - 1);
    const PrimarySpan left = primaryBackward(list, subject);
    if (!left.valid()) return;
    const Type type = typeOf(left.nodes(list));
    if (type != Type::Date && type != Type::Number) return;
    for (Node& item : list[group].children)
        if (isPlainOperand(item)) convertOperand(item, type);
}

void ExpressionRewriter::convertDateText(Nodes& list, int at) const
{
    // TO_CHAR(date) without a format writes the date by the session's format.
    const int group = SyntaxTree::nextSignificant(list, at + 1);
    if (group < 0 || !list[group].isGroup()) return;
    const std::vector<Nodes> args = SyntaxTree::splitCommas(list[group].children);
    if (args.size() == 1 && typeOf(args.front()) == Type::Date) list[at] = Node::word(QStringLiteral("ORA_DATE_TEXT"));
}

void ExpressionRewriter::convertComparisons(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) convertComparisons(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[i].isWord("ORA_TO_CHAR")) convertDateText(list, i);
        else if (isComparison(list[i])) convertAt(list, i);
        else if (list[i].isWord("BETWEEN")) convertBetween(list, i);
        else if (list[i].isWord("IN")) convertIn(list, i);
    }
}

void ExpressionRewriter::rewriteConcatenation(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewriteConcatenation(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("||")) continue;
        const PrimarySpan first = primaryBackward(list, i - 1);
        if (!first.valid()) continue;
        std::vector<Nodes> operands{first.nodes(list)};
        int end = first.end;
        int op = i;
        while (op >= 0 && list[op].isSymbol("||")) {
            const PrimarySpan next = primaryForward(list, op + 1);
            if (!next.valid()) break;
            operands.push_back(next.nodes(list));
            end = next.end;
            op = SyntaxTree::nextSignificant(list, end + 1);
        }
        for (Nodes& operand : operands) {
            if (operand.size() == 1 && operand.front().isKind(Token::Kind::Parameter))
                operand = {call(QStringLiteral("ORA_PARAM_TEXT"), operand)};
            else if (typeOf(operand) == Type::Date)
                operand = {call(QStringLiteral("ORA_DATE_TEXT"), operand)};
        }
        Node joined = call(QStringLiteral("ORA_CONCAT"), SyntaxTree::joinCommas(operands));
        list.erase(list.begin() + first.begin, list.begin() + end + 1);
        list.insert(list.begin() + first.begin, std::move(joined));
        i = first.begin;
    }
}

} // namespace data::dialect
