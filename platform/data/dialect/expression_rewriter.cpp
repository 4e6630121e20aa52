/*
 * Turns an Oracle statement, held as a tree of nodes, into one SQLite can run with the ORA_
 * functions registered on the connection; for a Postgres target the work goes to PostgresRewriter.
 * rewrite() runs a fixed series of passes over the same tree, most of them descending into the
 * groups. The operator passes find their operands with primaryForward() and primaryBackward().
 * Conversions depend on typeOf(), which reads the tables and aliases that collectTables() has
 * gathered, so that pass must come before the arithmetic, concatenation and comparison passes.
 */
#include "platform/data/dialect/expression_rewriter.h"
#include "platform/data/dialect/refusal.h"
#include "platform/data/dialect/sql_quote.h"

#include "platform/error/database_error.h"
#include "platform/error/oracle_error.h"
#include "platform/data/dialect/function_catalog.h"
#include "platform/data/dialect/outer_join_rewriter.h"
#include "platform/data/dialect/postgres_rewriter.h"
#include "platform/data/dialect/rownum_rewriter.h"
#include "platform/data/dialect/schema_names.h"
#include "platform/data/dialect/tokenizer.h"

#include <QDate>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;

// Words that are not taken for a column, function or alias. A word missing here would be read as
// an operand, or as the alias of the table before it; a word added here stops being usable as an
// unquoted column name. NULL and END are listed too, and the code that looks for operands makes
// exceptions for them.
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

// A quoted name always passes, even one spelled like a keyword ("ORDER"), since isKeyword() looks
// at unquoted words only.
bool isNameLike(const Node& n)
{
    return n.kind == Node::Kind::Name
        || (n.kind == Node::Kind::Leaf && (n.token.kind == Token::Kind::Word || n.token.kind == Token::Kind::Quoted)
            && !isKeyword(n));
}

// Gives the name in the form used for lookups: quotes removed and doubled quotes halved ("a""b"
// gives a"b), or capitals for an unquoted name, as Oracle folds it.
QString unquoted(const QString& part)
{
    if (part.startsWith(u'"')) return part.mid(1, part.size() - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
    return part.toUpper();
}

// Oracle function → the function registered on every connection, when its name differs.
const FunctionCatalog::Function* renamedFunction(const QString& name)
{
    const FunctionCatalog::Function* f = FunctionCatalog::find(name);
    // Null also when the catalog knows the function under the same name on both sides; the caller
    // then leaves the word as it stands.
    return f && f->oracle && f->sqlite && name != QLatin1String(f->sqlite) ? f : nullptr;
}

// Expects an END at `end` and walks back, counting each END up and each CASE down: in CASE WHEN A
// THEN CASE ... END END the last END pairs with the first CASE. Gives -1 when the CASE is missing.
int matchingCase(const Nodes& list, int end)
{
    int depth = 0;
    for (int i = end; i >= 0; --i) {
        if (list[i].isWord("END")) ++depth;
        else if (list[i].isWord("CASE") && --depth == 0) return i;
    }
    return -1;
}

// The mirror of matchingCase(): expects a CASE at `start` and gives the END that closes it past
// nested ones, or -1.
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

// Puts `node` in place of list[begin..end]; the rest of the range becomes empty blanks, so that
// no later node moves (a statement with thousands of operators stays linear to rewrite).
void collapse(Nodes& list, int begin, int end, Node node)
{
    list[begin] = std::move(node);
    // The fillers are not significant, so nextSignificant() and prevSignificant() step over them
    // and they render as nothing.
    for (int k = begin + 1; k <= end; ++k) list[k] = Node::leaf(Token::Kind::Space, QString());
}

// function(arguments...), where arguments after the first come in groups of `step` (an operator
// and its operand, or one operand). SQLite takes at most 127 arguments, so a longer list folds
// into nested calls from the left, which gives the same left-to-right result.
Node chainedCall(const QString& function, const std::vector<Nodes>& arguments, size_t step)
{
    // With step 2 a call holds at most 61 terms and their 60 operators, 121 arguments. A chain of
    // 62 terms has 123: the first 121 become an inner call, which is then the first of the outer
    // call's three arguments.
    constexpr size_t kMaxArguments = 121;
    std::vector<Nodes> current{arguments.front()};
    for (size_t k = 1; k < arguments.size(); k += step) {
        if (current.size() + step > kMaxArguments)
            current = {{ExpressionRewriter::call(function, SyntaxTree::joinCommas(current))}};
        for (size_t j = k; j < k + step && j < arguments.size(); ++j) current.push_back(arguments[j]);
    }
    return ExpressionRewriter::call(function, SyntaxTree::joinCommas(current));
}

Node stringLiteral(const QString& text)
{
    return Node::leaf(Token::Kind::String, quoteLiteral(text));
}

}  // namespace

// Takes the literal with its quotes. The pattern lets short parts through and QDate checks the
// calendar: '2024-3-5' gives 2024-03-05 00:00:00, while '2024-02-30' raises ORA-01861.
QString ExpressionRewriter::dateLiteral(const QString& quoted)
{
    const QString text = quoted.mid(1, quoted.size() - 2);
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    const QDate date = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    if (!date.isValid() || date.year() < 1)
        throw error::OracleError::make(1861, error::Kind::InvalidValue, QStringLiteral("literal does not match format string"),
                                       QStringLiteral("DATE %1: YYYY-MM-DD").arg(quoted));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

namespace {

[[noreturn]] void missingExpression(const QString& op)
{
    throw error::OracleError::make(936, error::Kind::Failed, QStringLiteral("missing expression"), QStringLiteral("an operand of ") + op);
}

// The arguments are one text literal, as written in the statement.
bool isOneLiteral(const Nodes& arguments)
{
    const Nodes t = SyntaxTree::trimmed(arguments);
    return t.size() == 1 && t.front().isKind(Token::Kind::String);
}

// Text literals and bind parameters are the operands that take their conversion from the other
// side of a comparison.
bool isPlainOperand(const Node& n)
{
    return n.isKind(Token::Kind::String) || n.isKind(Token::Kind::Parameter);
}

// Where a query block's FROM clause runs, so that a table after a comma is known as a FROM item,
// and which bare table names the block already uses as aliases.
class FromScope {
public:
    // Must be fed the nodes of one list in order. Groups are passed over, since mapNames() gives
    // each group a scope of its own: the FROM of a sub-select therefore does not disturb the outer
    // block.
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
            // A new select block starts here, so the names claimed by the one before are free
            // again: both halves of a UNION may use the same bare table name.
            inFrom_ = false;
            claimed_.clear();
        } else if (ends.contains(word)) {
            inFrom_ = false;
        }
    }

    // A comma counts only inside the FROM clause. In SELECT S.A, S.B FROM S.T1, S.T2 the first
    // comma separates columns and the second one tables.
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

// The word of a typed literal: DATE '...', TIMESTAMP '...'.
bool isTypedLiteralWord(const Node& n)
{
    return n.isWord("DATE") || n.isWord("TIMESTAMP");
}

bool hasAlias(const Nodes& list, int next)
{
    if (next < 0) return false;
    const Node& n = list[next];
    // A word after a table is its alias unless it is a keyword: in FROM EMPRESA E the E is one, in
    // FROM EMPRESA WHERE the WHERE is not.
    return n.isKind(Token::Kind::Quoted) || n.isWord("AS") || (n.isKind(Token::Kind::Word) && !isKeyword(n));
}

} // namespace

// Whether the primary is the whole operand and not a piece of a longer expression. In C = 2 * 3
// the primary after the = is only the 2, so a conversion decided by that piece would rest on the
// wrong value. Callers check this before they read a text as a number.
bool standsAlone(const Nodes& list, const PrimarySpan& span)
{
    const auto joins = [&](int at) {
        return at >= 0 && at < int(list.size())
            && (list[at].isSymbol("||") || list[at].isSymbol("+") || list[at].isSymbol("-") || list[at].isSymbol("*")
                || list[at].isSymbol("/"));
    };
    return !joins(SyntaxTree::prevSignificant(list, span.begin - 1)) && !joins(SyntaxTree::nextSignificant(list, span.end + 1));
}

// Finds the smallest complete operand that starts at or after `start`: signs, a CASE ... END, a
// typed literal, a call with its OVER clause, a group, or a single name or value. An invalid span
// means that no operand stands there, as before a keyword or a symbol; callers treat that as a
// missing expression or leave the text alone.
PrimarySpan primaryForward(const Nodes& list, int start)
{
    const int begin = SyntaxTree::nextSignificant(list, start);
    int s = begin;
    // Signs in front belong to the primary (a loop: a statement may hold thousands of them).
    while (s >= 0 && (list[s].isSymbol("-") || list[s].isSymbol("+"))) s = SyntaxTree::nextSignificant(list, s + 1);
    if (s < 0) return {};
    const Node& n = list[s];
    if (s != begin) {
        // The recursion goes one level only, since s already stands past the last sign. The span
        // starts at the first sign, so - - F(A) is one primary.
        const PrimarySpan inner = primaryForward(list, s);
        return inner.valid() ? PrimarySpan{begin, inner.end} : PrimarySpan{};
    }
    if (n.isWord("CASE")) {
        int e = matchingEnd(list, s);
        return e < 0 ? PrimarySpan{} : PrimarySpan{s, e};
    }
    if (isTypedLiteralWord(n)) {  // DATE '2024-03-05' is one literal
        const int text = SyntaxTree::nextSignificant(list, s + 1);
        if (text >= 0 && list[text].isKind(Token::Kind::String)) return {s, text};
    }
    if (isNameLike(n)) {
        int g = SyntaxTree::nextSignificant(list, s + 1);
        if (g >= 0 && list[g].isGroup()) {
            // An analytic call: f(...) OVER (...) is one primary.
            const int over = SyntaxTree::nextSignificant(list, g + 1);
            const int window = over >= 0 && list[over].isWord("OVER") ? SyntaxTree::nextSignificant(list, over + 1) : -1;
            return {s, window >= 0 && list[window].isGroup() ? window : g};
        }
    }
    // NULL is the one keyword in the list that is a value by itself; CASE, a keyword too, was
    // handled above.
    if (isKeyword(n) && !n.isWord("NULL")) return {};
    if (n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Symbol) return {};
    return {s, s};
}

// The counterpart that ends at or before `last`. It does not take signs: whether a minus is a sign
// or a subtraction depends on what stands before it, which termBegin() decides.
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
        if (f >= 0 && list[f].isWord("OVER")) {  // f(...) OVER (...)
            const int args = SyntaxTree::prevSignificant(list, f - 1);
            const int name = args >= 0 && list[args].isGroup() ? SyntaxTree::prevSignificant(list, args - 1) : -1;
            return name >= 0 && isNameLike(list[name]) ? PrimarySpan{name, e} : PrimarySpan{};
        }
        // A name before the group makes it a call, so the span starts at the name. After a
        // keyword, as in IN (1, 2) or AND (A), the group stands by itself.
        if (f >= 0 && isNameLike(list[f])) return {f, e};
        return {e, e};
    }
    if (n.isKind(Token::Kind::String)) {
        const int word = SyntaxTree::prevSignificant(list, e - 1);
        if (word >= 0 && isTypedLiteralWord(list[word])) return {word, e};
    }
    if (isKeyword(n) && !n.isWord("NULL")) return {};
    if (n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Symbol) return {};
    return {e, e};
}

// `at` is the first || of the chain. The operand before it is found backwards, then the chain is
// followed to the right until something other than || comes. If an operand is missing, an empty
// chain is returned, which rewriteConcatenation() reports as a missing expression.
ConcatenationChain concatenationAt(const Nodes& list, int at)
{
    const PrimarySpan first = primaryBackward(list, at - 1);
    if (!first.valid()) return {};
    ConcatenationChain chain{first.begin, first.end, {first.nodes(list)}};
    int op = at;
    while (op >= 0 && list[op].isSymbol("||")) {
        const PrimarySpan next = primaryForward(list, op + 1);
        if (!next.valid()) return {};
        chain.operands.push_back(next.nodes(list));
        chain.end = next.end;
        op = SyntaxTree::nextSignificant(list, chain.end + 1);
    }
    return chain;
}

ExpressionRewriter::ExpressionRewriter(const SchemaCatalog& catalog, Context context) : catalog_(catalog), context_(context) {}

// Raises an error for Oracle constructs that have no translation here, at any depth. It runs after
// the outer join and ROWNUM rewriters, so it sees only what those left in place. Refusing by name
// tells the user what to change, where the engine would report a syntax error or an unknown
// column.
void ExpressionRewriter::refuseUnsupported(const Nodes& list)
{
    for (int i = 0; i < int(list.size()); ++i) {
        const Node& n = list[i];
        if (n.isGroup()) {
            const int only = SyntaxTree::nextSignificant(n.children, 0);
            // Matches a group that holds a plus and nothing else, as in A.X = B.X(+); a signed
            // value such as (+1) has a further node and passes.
            if (only >= 0 && n.children[only].isSymbol("+") && SyntaxTree::nextSignificant(n.children, only + 1) < 0)
                Refusal::notSupported(QStringLiteral("the outer join operator (+); write LEFT JOIN ... ON"));
            refuseUnsupported(n.children);
        } else if (n.isWord("CONNECT") && SyntaxTree::nextSignificant(list, i + 1) >= 0
                   && list[SyntaxTree::nextSignificant(list, i + 1)].isWord("BY")) {
            Refusal::notSupported(QStringLiteral("CONNECT BY (hierarchical queries)"));
        } else if (n.isWord("ROWNUM")) {  // left where RownumRewriter does not go (DML, DDL)
            Refusal::notSupported(QStringLiteral("ROWNUM outside a query"));
        } else if (n.kind == Node::Kind::Name
                   && (n.parts.last().compare(QLatin1String("NEXTVAL"), Qt::CaseInsensitive) == 0
                       || n.parts.last().compare(QLatin1String("CURRVAL"), Qt::CaseInsensitive) == 0)) {
            // No sequence objects exist on this engine; keys come from the tables themselves.
            throw error::OracleError::make(2289, error::Kind::NotFound, QStringLiteral("sequence does not exist"),
                                           n.parts.mid(0, n.parts.size() - 1).join(u'.'));
        }
    }
}

void ExpressionRewriter::rewrite(Nodes& statement)
{
    // PostgresRewriter does the whole translation, so none of the passes below run and no tables
    // are collected here.
    if (catalog_.target() == Target::Postgres) {
        PostgresRewriter(catalog_).rewrite(statement);
        return;
    }
    // These two go before refuseUnsupported(), which would otherwise refuse the (+) and ROWNUM
    // that they can translate.
    OuterJoinRewriter::rewrite(statement);
    RownumRewriter::rewrite(statement);
    refuseUnsupported(statement);
    // Chains are grouped while || + and - are still symbols; the later passes turn them into calls
    // and expect each chain to hold one kind only.
    groupMixedChains(statement);
    // Before nameCompoundColumns(), because schema.table.column is cut here to the two-part name
    // that pass looks for, and before collectTables(), which looks tables up in the catalog by
    // their mapped names.
    mapNames(statement);
    nameCompoundColumns(statement);
    rewriteFunctions(statement);
    orderNulls(statement);
    // From here on typeOf() can resolve columns. Earlier, every column would be of unknown type
    // and nothing would be converted because of one.
    collectTables(statement);
    rewriteArithmetic(statement);
    rewriteConcatenation(statement);
    convertComparisons(statement);  // after the joins, so that text joined with || is one operand
    if (context_ != Context::View) rewriteFixedDecode(statement);  // last: the passes above read DECODE's type
}

// Gives (FUNCTION(arguments)) as a single group. typeOf() and operandKind() look through the outer
// parentheses, so a call built here can be an operand of a later pass.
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

// Replaces Oracle's schema-qualified names by the single names used in the database. Names whose
// first part is no known schema, such as alias.column, are left alone. What a name means is
// decided by its length, the word before it and whether arguments follow: a table, a column of a
// table, or a routine.
void ExpressionRewriter::mapNames(Nodes& list) const
{
    static const QSet<QString> tableKeywords = {"FROM", "JOIN", "INTO", "UPDATE", "TABLE", "DELETE", "REFERENCES"};
    const SchemaCatalog& catalog = catalog_;
    FromScope from;
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup()) { mapNames(n.children); continue; }
        from.step(n);
        if (n.kind != Node::Kind::Name || !SchemaNames::isSchema(n.parts.first())) continue;

        const int prev = SyntaxTree::prevSignificant(list, i - 1);
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        // ON leads to a table only in CREATE INDEX ... ON; in a join it opens a condition, so it
        // counts only in that context.
        const bool tableContext = prev >= 0
            && ((list[prev].kind == Node::Kind::Leaf && tableKeywords.contains(list[prev].token.upper()))
                || (context_ == Context::CreateIndex && list[prev].isWord("ON")));
        const bool followedByArguments = next >= 0 && list[next].isGroup();
        const QString twoParts = SchemaNames::map(n.parts.mid(0, 2));
        bool routine;
        // With three parts, the first two decide: if they name a table this is
        // schema.table.column, else a routine inside a package.
        if (n.parts.size() >= 3) routine = !catalog.hasTable(twoParts);
        else if (tableContext) routine = false;
        else if (followedByArguments) routine = true;
        else routine = catalog.hasRoutine(twoParts) && !catalog.hasTable(twoParts);

        if (routine) {
            n = Node::word(SchemaNames::map(n.parts));
            // Oracle allows a routine without arguments to be called without parentheses; SQLite
            // would read the bare word as a column, so an empty argument list is added.
            if (!followedByArguments) list.insert(list.begin() + i + 1, Node::group({}));
        } else if (n.parts.size() >= 3) {
            // schema.table.column: the table goes by its bare name (see the alias below).
            n.parts = n.parts.mid(1);
        } else {
            // Copied out before n is overwritten. The insert below comes last because it may move
            // the nodes and leave the reference n dangling.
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

// Gives plain qualified columns of a compound's first select an alias. It finds the first UNION,
// INTERSECT, MINUS or EXCEPT at this level and works on the items between the SELECT before it and
// that select's FROM, or the set operator when there is no FROM. Groups are handled first, so
// compounds inside sub-selects are covered as well.
void ExpressionRewriter::nameCompoundColumns(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) nameCompoundColumns(n.children);
    const int compound = int(std::find_if(list.begin(), list.end(), [](const Node& n) {
                                 // MINUS can still appear here, since rewriteFunctions() turns it
                                 // into EXCEPT only later.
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
        // Only an item that is nothing but a two-part name gets an alias; one with an alias has a
        // further node, and an expression has no single column name to take.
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

// Walks the list and replaces Oracle's functions and special words. A function that is merely
// renamed keeps its argument group in the list, where the next turns of the loop reach it. A call
// built with collapse() has its arguments inside the new node, which the loop has already passed,
// so the helpers that build one call rewriteFunctions() on the arguments themselves. A new special
// form must do the same, or the functions nested in it stay untranslated.
void ExpressionRewriter::rewriteFunctions(Nodes& list) const
{
    if (catalog_.target() == Target::Postgres) {
        PostgresRewriter(catalog_).rewriteFunctions(list);
        return;
    }
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup()) { rewriteFunctions(n.children); continue; }
        if (n.isKind(Token::Kind::String) && n.token.text == QLatin1String("''")) {
            n = Node::word(QStringLiteral("NULL"));  // Oracle's empty text is null
            continue;
        }
        // Only single unquoted words can be functions or special words here; "SYSDATE" in quotes
        // or T.SYSDATE is a column.
        if (n.kind != Node::Kind::Leaf || n.token.kind != Token::Kind::Word) continue;
        const QString word = n.token.upper();
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        const bool hasArguments = next >= 0 && list[next].isGroup();
        if (word == "DATE" && next >= 0 && list[next].isKind(Token::Kind::String)) {
            // DATE '2024-03-05' becomes ORA_TO_DATE('2024-03-05 00:00:00'), with the literal
            // checked now and not when the statement runs.
            collapse(list, i, next, call(QStringLiteral("ORA_TO_DATE"), {stringLiteral(dateLiteral(list[next].token.text))}));
        } else if (!hasArguments && (word == "SYSDATE" || word == "CURRENT_DATE" || word == "SYSTIMESTAMP")) {
            n = call(QStringLiteral("ORA_SYSDATE"), {});
        } else if (hasArguments && word == "TO_DATE" && isOneLiteral(list[next].children) && context_ != Context::View) {
            // (A view keeps ORA_TO_DATE, which every version of the library has.)
            n = Node::word(QStringLiteral("ORA_TEXT_DATE"));
        } else if (!hasArguments && word == "USER") {
            n = call(QStringLiteral("ORA_USER"), {});
        } else if (word == "MINUS") {
            n = Node::word(QStringLiteral("EXCEPT"));
        } else if (hasArguments && word == "LISTAGG") {
            rewriteListagg(list, i);
        } else if (hasArguments && word == "CAST") {
            rewriteCast(list, i, next);
        } else if (hasArguments && word == "EXTRACT") {
            rewriteExtract(list, i, next);
        } else if (hasArguments && word == "TRIM" && rewriteTrim(list, i, next)) {
            continue;
        } else if (hasArguments && rewriteDistinctWindow(list, i, next)) {
            continue;
        } else if (hasArguments && (word == "SUM" || word == "AVG") && context_ != Context::View) {
            // A sum of decimals is decimal, as Oracle's (ten times 0.1 is 1): the engine's binary
            // total is taken at 15 significant digits.
            const PrimarySpan span = primaryForward(list, i);
            Nodes total = span.nodes(list);
            // The groups are both the arguments and the window, rewritten here because the loop
            // then jumps past the span.
            for (Node& part : total)
                if (part.isGroup()) rewriteFunctions(part.children);
            collapse(list, span.begin, span.end, call(QStringLiteral("ORA_DECIMAL"), std::move(total)));
            i = span.end;
        } else if (const FunctionCatalog::Function* renamed = hasArguments ? renamedFunction(word) : nullptr) {
            n = Node::word(QLatin1String(renamed->sqlite));
        }
    }
}

// Builds ORA_LISTAGG(value, separator, key, flags, key, flags, ...), with NULL for a separator
// that is not given and one pair for each ORDER BY key of WITHIN GROUP. Without a WITHIN GROUP the
// call has the first two arguments only.
void ExpressionRewriter::rewriteListagg(Nodes& list, int at) const
{
    const int args = SyntaxTree::nextSignificant(list, at + 1);
    rewriteFunctions(list[args].children);
    std::vector<Nodes> items = SyntaxTree::splitCommas(list[args].children);
    Nodes arguments = items.front();
    arguments.push_back(Node::symbol(QStringLiteral(",")));
    if (items.size() > 1) arguments.insert(arguments.end(), items[1].begin(), items[1].end());
    else arguments.push_back(Node::word(QStringLiteral("NULL")));
    // The last node the new call replaces: the argument group, or the WITHIN GROUP parentheses
    // when they are there.
    int last = args;

    const int within = SyntaxTree::nextSignificant(list, args + 1);
    const int group = within >= 0 && list[within].isWord("WITHIN") ? SyntaxTree::nextSignificant(list, within + 1) : -1;
    const int order = group >= 0 && list[group].isWord("GROUP") ? SyntaxTree::nextSignificant(list, group + 1) : -1;
    if (order >= 0 && list[order].isGroup()) {
        last = order;
        Nodes keys = list[order].children;
        rewriteFunctions(keys);
        const int orderWord = SyntaxTree::nextSignificant(keys, 0);
        const int by = orderWord >= 0 && keys[orderWord].isWord("ORDER") ? SyntaxTree::nextSignificant(keys, orderWord + 1) : -1;
        if (by < 0 || !keys[by].isWord("BY"))
            throw error::OracleError::make(30491, error::Kind::Failed, QStringLiteral("missing ORDER BY clause"), QStringLiteral("WITHIN GROUP of LISTAGG"));
        for (Nodes key : SyntaxTree::splitCommas(Nodes(keys.begin() + (by + 1), keys.end()))) {
            key = SyntaxTree::trimmed(key);
            bool descending = false;
            std::optional<bool> nullsFirst;
            // The modifiers are taken off from the end, one word a turn, until something else is
            // met: A DESC NULLS LAST loses LAST, NULLS and DESC, and A remains as the key.
            // Trimming after each turn keeps a significant node at the back.
            while (!key.empty()) {
                const Node& w = key.back();
                if (w.isWord("DESC")) descending = true;
                else if (w.isWord("FIRST") || w.isWord("LAST")) nullsFirst = w.isWord("FIRST");
                else if (!w.isWord("ASC") && !w.isWord("NULLS")) break;
                key.pop_back();
                key = SyntaxTree::trimmed(key);
            }
            // Bit 1 is descending, bit 2 is nulls first. When the key does not say, nulls come
            // first only if it is descending, which is Oracle's default: A gives 0, A NULLS FIRST
            // 2, A DESC 3 and A DESC NULLS LAST 1.
            const int flags = (descending ? 1 : 0) + (nullsFirst.value_or(descending) ? 2 : 0);
            arguments.push_back(Node::symbol(QStringLiteral(",")));
            arguments.insert(arguments.end(), key.begin(), key.end());
            arguments.push_back(Node::symbol(QStringLiteral(",")));
            arguments.push_back(Node::leaf(Token::Kind::Number, QString::number(flags)));
        }
    }
    collapse(list, at, last, call(QStringLiteral("ORA_LISTAGG"), std::move(arguments)));
}

namespace {

// The nodes between a group's top-level FROM and its end, and before it.
int topLevelFrom(const Nodes& inner)
{
    // A FROM inside a nested group is not seen, so a sub-select in the argument does not count as
    // the function's own FROM.
    for (int k = 0; k < int(inner.size()); ++k)
        if (inner[k].isWord("FROM")) return k;
    return -1;
}

// Nodes of `text`, with every word named in `parts` replaced by its nodes.
Nodes fromTemplate(const QString& text, const QHash<QString, Nodes>& parts)
{
    Nodes nodes = SyntaxTree::build(Tokenizer::tokenize(text));
    std::function<void(Nodes&)> fill = [&](Nodes& list) {
        for (int k = 0; k < int(list.size()); ++k) {
            if (list[k].isGroup()) { fill(list[k].children); continue; }
            if (!list[k].isKind(Token::Kind::Word) || !parts.contains(list[k].token.text)) continue;
            const Nodes value = parts.value(list[k].token.text);
            list.erase(list.begin() + k);
            list.insert(list.begin() + k, value.begin(), value.end());
            // Steps over the nodes just put in, so a placeholder name inside a value is not
            // replaced again. For an empty value this steps back by one, and the node that moved
            // into this place is still looked at.
            k += int(value.size()) - 1;
        }
    };
    fill(nodes);
    return nodes;
}

} // namespace

// EXTRACT(YEAR FROM D) becomes ORA_EXTRACT('YEAR', D): the field turns into a text argument, as a
// function call has no place for a bare keyword. It works on a copy of the arguments and replaces
// the call only at the end.
void ExpressionRewriter::rewriteExtract(Nodes& list, int at, int group) const
{
    Nodes inner = list[group].children;
    const int field = SyntaxTree::nextSignificant(inner, 0);
    const int from = field < 0 ? -1 : SyntaxTree::nextSignificant(inner, field + 1);
    if (field < 0 || !inner[field].isKind(Token::Kind::Word) || from < 0 || !inner[from].isWord("FROM"))
        Refusal::notSupported(QStringLiteral("EXTRACT without field FROM value"));
    Nodes value(inner.begin() + from + 1, inner.end());
    if (SyntaxTree::nextSignificant(value, 0) < 0) missingExpression(QStringLiteral("EXTRACT"));
    rewriteFunctions(value);
    Nodes args{stringLiteral(inner[field].token.upper()), Node::symbol(QStringLiteral(","))};
    args.insert(args.end(), value.begin(), value.end());
    collapse(list, at, group, call(QStringLiteral("ORA_EXTRACT"), std::move(args)));
}

// Handles the form with FROM. TRIM(LEADING '0' FROM A) becomes ORA_TRIM_CHAR(A, '0', 1), where the
// last argument is 0 for both ends, 1 for leading and 2 for trailing. Returns false, with the list
// unchanged, for a plain TRIM(A), so that the caller goes on to its other rules.
bool ExpressionRewriter::rewriteTrim(Nodes& list, int at, int group) const
{
    Nodes inner = list[group].children;
    const int from = topLevelFrom(inner);
    if (from < 0) return false;  // TRIM(s): renamed as any function
    Nodes head(inner.begin(), inner.begin() + from);
    Nodes source(inner.begin() + from + 1, inner.end());
    if (SyntaxTree::nextSignificant(source, 0) < 0) missingExpression(QStringLiteral("TRIM"));
    int mode = 0;
    const int first = SyntaxTree::nextSignificant(head, 0);
    if (first >= 0 && (head[first].isWord("LEADING") || head[first].isWord("TRAILING") || head[first].isWord("BOTH"))) {
        mode = head[first].isWord("LEADING") ? 1 : head[first].isWord("TRAILING") ? 2 : 0;
        head.erase(head.begin(), head.begin() + first + 1);
    }
    // Neither TRIM(FROM A) nor TRIM(BOTH FROM A) names a character, and then a blank is trimmed.
    if (SyntaxTree::nextSignificant(head, 0) < 0) head = {stringLiteral(QStringLiteral(" "))};
    rewriteFunctions(head);
    rewriteFunctions(source);
    Nodes args = source;
    args.push_back(Node::symbol(QStringLiteral(",")));
    args.insert(args.end(), head.begin(), head.end());
    args.push_back(Node::symbol(QStringLiteral(",")));
    args.push_back(Node::leaf(Token::Kind::Number, QString::number(mode)));
    collapse(list, at, group, call(QStringLiteral("ORA_TRIM_CHAR"), std::move(args)));
    return true;
}

// COUNT(DISTINCT x) OVER (PARTITION BY p): SQLite takes no DISTINCT in a window function. The
// distinct values of a partition are its dense ranks counted from both ends (less one), less
// one more when the partition holds nulls, which rank as one value but are never counted.
bool ExpressionRewriter::rewriteDistinctWindow(Nodes& list, int at, int group) const
{
    // Returns false until both DISTINCT and OVER are found, so other calls go on to the caller's
    // next rules. Past that point the form is either translated or refused, since SQLite cannot
    // run it as it stands.
    Nodes inner = list[group].children;
    const int distinct = SyntaxTree::nextSignificant(inner, 0);
    if (distinct < 0 || !inner[distinct].isWord("DISTINCT")) return false;
    const int over = SyntaxTree::nextSignificant(list, group + 1);
    if (over < 0 || !list[over].isWord("OVER")) return false;
    const QString function = list[at].token.upper();
    const int window = SyntaxTree::nextSignificant(list, over + 1);
    if (function != "COUNT" || window < 0 || !list[window].isGroup())
        Refusal::notSupported(function + QStringLiteral("(DISTINCT ...) OVER (...)"));
    Nodes value(inner.begin() + distinct + 1, inner.end());
    if (SyntaxTree::nextSignificant(value, 0) < 0) missingExpression(QStringLiteral("COUNT(DISTINCT)"));
    Nodes partition = list[window].children;
    const int p = SyntaxTree::nextSignificant(partition, 0);
    // An empty OVER () is allowed and makes the whole result one partition. Otherwise it must
    // start with PARTITION BY, and the loop below refuses an ORDER BY or a frame after it, which
    // the rank formula could not honour.
    if (p >= 0) {
        const int by = SyntaxTree::nextSignificant(partition, p + 1);
        if (!partition[p].isWord("PARTITION") || by < 0 || !partition[by].isWord("BY"))
            throw error::OracleError::make(30487, error::Kind::Failed, QStringLiteral("ORDER BY not allowed here"),
                                           QStringLiteral("COUNT(DISTINCT ...) OVER takes only PARTITION BY"));
        for (const Node& n : partition)
            if (n.isWord("ORDER") || n.isWord("ROWS") || n.isWord("RANGE"))
                throw error::OracleError::make(30487, error::Kind::Failed, QStringLiteral("ORDER BY not allowed here"),
                                           QStringLiteral("COUNT(DISTINCT ...) OVER takes only PARTITION BY"));
    }
    rewriteFunctions(value);
    rewriteFunctions(partition);
    // The parentheses keep an expression such as A || B one operand wherever the template puts it,
    // for instance before IS NULL.
    const Nodes x{Node::group(value)};
    // With the values 5, 5, 7 and a null in a partition, a row with 5 ranks 1 from one end and 3
    // from the other once orderNulls() has placed the null: 1 + 3 - 1 is 3, less 1 for the null is
    // 2, the distinct values 5 and 7. A row with 7 ranks 2 and 2 and gives the same.
    Nodes rewritten = fromTemplate(
        QStringLiteral("ORA_DISTINCT_COUNT(DENSE_RANK() OVER (ORA_P ORDER BY ORA_X), DENSE_RANK() OVER (ORA_P ORDER BY ORA_X DESC),"
                       " MAX(CASE WHEN ORA_X IS NULL THEN 1 ELSE 0 END) OVER (ORA_P))"),
        {{QStringLiteral("ORA_X"), x}, {QStringLiteral("ORA_P"), partition}});
    collapse(list, at, window, Node::group(std::move(rewritten)));
    return true;
}

// Replaces a CAST to a text, number or date type by a call that converts as Oracle does; a CAST to
// another type stays a CAST, though its arguments have been rewritten by then. VARCHAR2(20)
// becomes ORA_CAST_TEXT(x, 20), and DATE becomes ORA_TO_DATE(x).
void ExpressionRewriter::rewriteCast(Nodes& list, int at, int group) const
{
    Nodes& inner = list[group].children;
    rewriteFunctions(inner);
    int as = -1;
    // The loop keeps the last AS at this level, the one before the type; an AS of a nested CAST
    // lies in its own group and is not seen.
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
    auto withArgument = [&](const QString& value, const QString& precision = QString()) {
        Nodes args = expression;
        args.push_back(Node::symbol(QStringLiteral(",")));
        args.push_back(value.isEmpty() ? Node::word(QStringLiteral("NULL")) : Node::leaf(Token::Kind::Number, value));
        // The star of NUMBER(*, 2) sets no limit on the digits, so the precision is left out and
        // only the scale is passed.
        if (!precision.isEmpty() && precision != QLatin1String("*"))
            args.insert(args.end(), {Node::symbol(QStringLiteral(",")), Node::leaf(Token::Kind::Number, precision)});
        return args;
    };
    static const QSet<QString> texts = {"VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2", "NCHAR", "CHARACTER"};
    static const QSet<QString> numbers = {"NUMBER", "NUMERIC", "DECIMAL", "INTEGER", "INT", "SMALLINT"};
    Node replacement;
    if (texts.contains(type)) {
        replacement = call(QStringLiteral("ORA_CAST_TEXT"), withArgument(size.value(0)));
    } else if (numbers.contains(type)) {
        // A single size means whole numbers, as Oracle's NUMBER(5) has scale 0. So NUMBER(5) gives
        // the arguments x, 0, 5, NUMBER(10, 2) gives x, 2, 10, INTEGER gives x, 0, and a bare
        // NUMBER gives x, NULL.
        const bool integral = type.startsWith(QLatin1String("INT")) || type == "SMALLINT" || size.size() == 1;
        // NUMBER(p, s): rounded to s decimals, at most p digits in all (ORA-01438 beyond).
        const QString scale = integral ? QStringLiteral("0") : size.value(1);
        replacement = call(QStringLiteral("ORA_CAST_NUMBER"), withArgument(scale, scale.isEmpty() ? QString() : size.value(0)));
    } else if (type == "DATE") {
        replacement = call(QStringLiteral("ORA_TO_DATE"), expression);
    } else {
        return;
    }
    collapse(list, at, group, std::move(replacement));
}

namespace {

// True when the node can end an operand, so that a following + - / is a binary operator.
bool endsOperand(const Node& n)
{
    // Names and groups are no leaves, and both can end an operand.
    if (n.kind != Node::Kind::Leaf) return true;
    switch (n.token.kind) {
    case Token::Kind::Number:
    case Token::Kind::String:
    case Token::Kind::Quoted:
    case Token::Kind::Parameter:
        return true;
    case Token::Kind::Word:
        // NULL and END are keywords that finish a value, so the minus in CASE ... END - 1 is a
        // subtraction.
        return !isKeyword(n) || n.isWord("NULL") || n.isWord("END");
    default:
        return false;
    }
}

// Tells an operator from a sign or a star by what stands before it: the minus is binary in A - 1,
// and a sign in SELECT -1 or A * -1. At the start of a list nothing stands before it, so it is not
// binary.
bool isBinaryAt(const Nodes& list, int at)
{
    const int prev = SyntaxTree::prevSignificant(list, at - 1);
    return prev >= 0 && endsOperand(list[prev]);
}

// First node of the term (primaries joined by * and /, with their signs) that ends at `last`.
int termBegin(const Nodes& list, int last)
{
    PrimarySpan span = primaryBackward(list, last);
    if (!span.valid()) return -1;
    int begin = span.begin;
    // Each turn takes one more piece on the left. For A * -B / C ending at C, the / leads to B,
    // the minus before B is a sign and is taken in, and the * leads to A. A binary plus or minus,
    // or anything else, ends the term; an operator without an operand before it gives -1.
    for (;;) {
        const int op = SyntaxTree::prevSignificant(list, begin - 1);
        if (op >= 0 && (list[op].isSymbol("*") || list[op].isSymbol("/")) && isBinaryAt(list, op)) {
            span = primaryBackward(list, op - 1);
            if (!span.valid()) return -1;
            begin = span.begin;
        } else if (op >= 0 && (list[op].isSymbol("-") || list[op].isSymbol("+")) && !isBinaryAt(list, op)) {
            begin = op;  // a sign
        } else {
            return begin;
        }
    }
}

// Last node of the term that starts after `from`.
int termEnd(const Nodes& list, int from)
{
    // Signs need no step of their own here, as primaryForward() takes them into the primary. A / B
    // * -C is followed to C, and a missing operand gives -1.
    PrimarySpan span = primaryForward(list, from);
    if (!span.valid()) return -1;
    for (;;) {
        const int op = SyntaxTree::nextSignificant(list, span.end + 1);
        if (op < 0 || !(list[op].isSymbol("*") || list[op].isSymbol("/"))) return span.end;
        const PrimarySpan next = primaryForward(list, op + 1);
        if (!next.valid()) return -1;
        span.end = next.end;
    }
}

} // namespace

namespace {

// A whole number written as such (7, not 7.0 or 7E0), on which SQLite's operators are exact.
bool isWholeLiteral(const Nodes& term)
{
    const Nodes t = SyntaxTree::trimmed(term);
    return t.size() == 1 && t.front().isKind(Token::Kind::Number)
        && std::all_of(t.front().token.text.begin(), t.front().token.text.end(), [](QChar c) { return c.isDigit(); });
}

constexpr int kMaxChainTurns = 100;

bool isAdditiveAt(const Nodes& list, int at)
{
    return (list[at].isSymbol("+") || list[at].isSymbol("-")) && isBinaryAt(list, at);
}

} // namespace

// || binds as + and - do, left to right: 5 - 2 || 'x' is '3x' and 'a' || 1 + 2 adds to 'a1'. A
// chain that mixes them is grouped so, each run of one kind in parentheses; a joined text that
// is then added to is read as a number (TO_NUMBER), as Oracle converts it.
void ExpressionRewriter::groupMixedChains(Nodes& list)
{
    for (Node& n : list)
        if (n.isGroup()) groupMixedChains(n.children);
    // The loop meets the chain's leftmost operator first. ops collects the operators and ends the
    // last node of the term after each one, so ops[k] and ends[k] belong together. A chain of one
    // kind is skipped whole, because its own pass handles it without added parentheses.
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("||") && !isAdditiveAt(list, i)) continue;
        const int begin = termBegin(list, i - 1);
        if (begin < 0) continue;  // the later passes name what is missing
        std::vector<int> ops{i}, ends;
        bool concatenates = false, adds = false;
        for (int op = i;;) {
            concatenates = concatenates || list[op].isSymbol("||");
            adds = adds || !list[op].isSymbol("||");
            const int end = termEnd(list, op + 1);
            if (end < 0) break;
            ends.push_back(end);
            op = SyntaxTree::nextSignificant(list, end + 1);
            if (op < 0 || (!list[op].isSymbol("||") && !isAdditiveAt(list, op))) break;
            ops.push_back(op);
        }
        // The sizes differ when a term is missing after the last operator; the chain is then left
        // as it is, and the pass that meets the operator later reports it.
        if (ends.size() != ops.size()) continue;
        if (!concatenates || !adds) {
            i = ends.back();
            continue;
        }
        Nodes chain(list.begin() + begin, list.begin() + ops[0]);
        int turns = 0;
        for (size_t k = 0; k < ops.size(); ++k) {
            const bool concatenation = list[ops[k]].isSymbol("||");
            // Each turn nests one level deeper, as parentheses do: held to as many.
            if (k > 0 && concatenation != list[ops[k - 1]].isSymbol("||") && ++turns > kMaxChainTurns)
                throw DatabaseError(QStringLiteral("Statement too complex: || and + or - alternate more than %1 times in one "
                                                   "expression; write parentheses").arg(kMaxChainTurns),
                                    error::Kind::Unsupported);
            // At a change of kind, what has been gathered so far becomes the left operand. For 5 -
            // 2 || 'x' this gives (5 - 2) || 'x', and for 'a' || 1 + 2 it gives TO_NUMBER('a' ||
            // 1) + 2. TO_NUMBER is written as in Oracle because rewriteFunctions() has yet to run
            // over it.
            if (k > 0 && concatenation != list[ops[k - 1]].isSymbol("||"))
                chain = {concatenation ? Node::group(std::move(chain)) : call(QStringLiteral("TO_NUMBER"), std::move(chain))};
            // Each piece runs from its operator up to the next one, blanks included; the last
            // piece ends with its own term.
            const int until = k + 1 < ops.size() ? ops[k + 1] : ends[k] + 1;
            chain.insert(chain.end(), list.begin() + ops[k], list.begin() + until);
        }
        const int last = ends.back();
        collapse(list, begin, last, Node::group(std::move(chain)));
        i = last;
    }
}

// The type of a term inside an ORA_ARITH call. A bare * can still be there, since products of
// whole literals keep SQLite's operator: in ORA_ARITH(2 * 3, '+', D) the first term is several
// nodes, for which typeOf() alone would give no type.
SchemaCatalog::Type ExpressionRewriter::termType(const Nodes& term) const
{
    Nodes e = SyntaxTree::trimmed(term);
    // Only numbers multiply; signs keep the type of what they stand before.
    for (const Node& n : e)
        if (n.isSymbol("*")) return Type::Number;
    while (!e.empty() && (e.front().isSymbol("-") || e.front().isSymbol("+"))) e = SyntaxTree::trimmed(Nodes(e.begin() + 1, e.end()));
    return typeOf(e);
}

void ExpressionRewriter::rewriteArithmetic(Nodes& list) const
{
    // The groups go first, so that the types asked for below already see the calls made inside
    // them. Then three loops follow the order in which operators bind: signs, products and
    // quotients, sums. Each leaves single nodes that the next one takes as operands.
    for (Node& n : list)
        if (n.isGroup()) rewriteArithmetic(n.children);
    // Each chain of operators becomes one call, evaluated left to right: a long chain stays flat.
    auto chain = [&](int begin, int first, bool additive, std::vector<Nodes>& terms, int& end) {
        // terms alternates between operands and operators given as text: A * B / C gives A, '*',
        // B, '/', C. That is why the callers look at every second entry when they test the
        // operands, and why chainedCall() gets a step of 2.
        terms.push_back(Nodes(list.begin() + begin, list.begin() + first));
        int op = first;
        for (;;) {
            const int last = additive ? termEnd(list, op + 1) : primaryForward(list, op + 1).end;
            if (last < 0) missingExpression(list[op].token.text);
            terms.push_back({stringLiteral(list[op].token.text)});
            terms.push_back(Nodes(list.begin() + op + 1, list.begin() + last + 1));
            end = last;
            op = SyntaxTree::nextSignificant(list, last + 1);
            const bool more = op >= 0
                && (additive ? list[op].isSymbol("+") || list[op].isSymbol("-") : list[op].isSymbol("*") || list[op].isSymbol("/"));
            if (!more) return;
        }
    };
    // A minus sign before what is not known to be a number (text, a bound value) converts it as
    // Oracle does, by the session's decimal character: SQLite's own sign would read '0,5' as 0.
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("-") || isBinaryAt(list, i)) continue;
        const int operand = SyntaxTree::nextSignificant(list, i + 1);
        // In a run of signs only the last one, next to the operand, is converted; the others then
        // stand before a number.
        if (operand < 0 || list[operand].isSymbol("-") || list[operand].isSymbol("+")) continue;
        const PrimarySpan span = primaryForward(list, operand);
        if (!span.valid()) missingExpression(QStringLiteral("-"));
        const Nodes primary(list.begin() + operand, list.begin() + span.end + 1);
        if (typeOf(SyntaxTree::trimmed(primary)) == Type::Number) continue;
        // -:P becomes ORA_TERM(-1, '*', :P), so the text is converted by the same function that
        // converts the factors of a product.
        std::vector<Nodes> terms{{Node::leaf(Token::Kind::Number, QStringLiteral("-1"))}, {stringLiteral(QStringLiteral("*"))}, primary};
        collapse(list, i, span.end, chainedCall(QStringLiteral("ORA_TERM"), terms, 2));
    }
    // Chains of products and quotients (a * b / c), which bind tighter than + and -. Oracle divides
    // as decimals and refuses a zero divisor, where SQLite truncates between integers and gives
    // null; and Oracle converts text (a literal, a text column, a bound value) by the session's
    // decimal character, where SQLite's cast reads '0,5' as 0. Only a chain of products whose
    // operands are all known to be numbers keeps SQLite's own operator.
    for (int i = 0; i < int(list.size()); ++i) {
        const bool quotient = list[i].isSymbol("/");
        if (!quotient && !list[i].isSymbol("*")) continue;
        if (!isBinaryAt(list, i)) {
            if (quotient) missingExpression(QStringLiteral("/"));
            continue;  // SELECT *, COUNT(*)
        }
        const int begin = termBegin(list, i - 1);
        if (begin < 0) missingExpression(list[i].token.text);
        // Skips the first operand, signs included, to reach the operator where the chain starts.
        const int first = primaryForward(list, begin).end + 1;  // the chain's first operator
        const int firstOp = SyntaxTree::nextSignificant(list, first);
        std::vector<Nodes> terms;
        int end = i;
        chain(begin, firstOp, false, terms, end);
        // The test is narrower than a known type: each operand must be a literal made of digits
        // only. 2 * 3 stays as it is, while a product with a numeric column, or 1.5 * 2, goes
        // through ORA_TERM. A quotient always does: SQLite would make 3 of 7 / 2.
        bool native = std::none_of(list.begin() + begin, list.begin() + end + 1, [](const Node& n) { return n.isSymbol("/"); });
        for (size_t k = 0; k < terms.size() && native; k += 2) native = isWholeLiteral(terms[k]);
        if (native) {
            i = end;
            continue;
        }
        collapse(list, begin, end, chainedCall(QStringLiteral("ORA_TERM"), terms, 2));
        // The chain is now one node at begin with blanks after it, so carrying on from there does
        // not meet its operators again.
        i = begin;
    }
    // Date arithmetic: a date plus or minus days is a date, a date minus a date is days; numbers
    // add in decimal (0.1 + 0.2 is 0.3) and refuse to overflow. Between whole literals SQLite's
    // own operators serve.
    for (int i = 0; i < int(list.size()); ++i) {
        if ((!list[i].isSymbol("+") && !list[i].isSymbol("-")) || !isBinaryAt(list, i)) continue;
        const int begin = termBegin(list, i - 1);
        if (begin < 0) missingExpression(list[i].token.text);
        std::vector<Nodes> terms;
        int end = i;
        chain(begin, i, true, terms, end);
        bool numbers = true;
        // Here too only digit literals count: 1 + 2 stays, 1 + 0.5 becomes ORA_ARITH(1, '+', 0.5),
        // and 2 * 3 + 1 becomes ORA_ARITH(2 * 3, '+', 1), because its first term is more than one
        // literal.
        for (size_t k = 0; k < terms.size() && numbers; k += 2) numbers = isWholeLiteral(terms[k]);
        if (numbers) {
            i = end;
            continue;
        }
        // Text written in the statement is read as a number, as Oracle reads it: '2024-03-05' + 1
        // is no date but an invalid number.
        for (size_t k = 0; k < terms.size(); k += 2)
            if (isOneLiteral(terms[k])) terms[k] = {call(QStringLiteral("ORA_IN_NUMBER"), SyntaxTree::trimmed(terms[k]))};
        collapse(list, begin, end, chainedCall(QStringLiteral("ORA_ARITH"), terms, 2));
        i = begin;
    }
}

// Writes out where nulls sort. SQLite takes null as the smallest value, Oracle as the largest, so
// without this the rows with nulls would come out at the other end. ORDER BY A, B DESC becomes A
// NULLS LAST, B DESC NULLS FIRST. The pass goes into groups, so sub-selects and OVER clauses are
// covered too.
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
        // The keys end at a semicolon, at the words that may follow an ORDER BY, such as LIMIT or
        // a window's ROWS, or at the end of the list.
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
            // A key that already says NULLS FIRST or NULLS LAST keeps what the statement asks for.
            if (hasNulls) continue;
            const bool descending = item[last].isWord("DESC");
            item.insert(item.begin() + last + 1,
                        {Node::space(), Node::word(QStringLiteral("NULLS")), Node::space(),
                         Node::word(descending ? QStringLiteral("FIRST") : QStringLiteral("LAST"))});
        }
        Nodes rebuilt = SyntaxTree::joinCommas(items);
        list.erase(list.begin() + by + 1, list.begin() + end);
        list.insert(list.begin() + by + 1, rebuilt.begin(), rebuilt.end());
        // The keys have grown by the inserted words, so the loop goes on from the end of the
        // rebuilt part and not from the old one.
        i = by + int(rebuilt.size());
    }
}

// Fills tables_ and aliases_, from which columnType() works, with each catalog table named in the
// statement. There is one set for the whole statement, sub-selects included, not one for each
// block: an alias used twice stands for the table met last. A table is also entered under its own
// name, so EMPRESA.CODIGO resolves without an alias.
void ExpressionRewriter::collectTables(const Nodes& list)
{
    const SchemaCatalog& catalog = catalog_;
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

// A qualified column is looked up in the table its qualifier stands for. A bare one is looked up
// in every table collected, and its type counts only if the tables that have the column agree.
// Unknown is the careful answer: the callers then add no conversion.
SchemaCatalog::Type ExpressionRewriter::columnType(const QString& qualifier, const QString& column) const
{
    const SchemaCatalog& catalog = catalog_;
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

// Works out the type of an expression from its shape: a literal, a column, a group or a single
// call that makes up the whole expression. Anything else, such as a bind parameter or operators
// left in place, is Unknown, which keeps the conversion passes from acting on it.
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
    // The argument group must be the last node: in F(A) || B the call is only a part, and its type
    // says nothing about the whole.
    if (first.kind == Node::Kind::Leaf && first.token.kind == Token::Kind::Word && g == int(e.size()) - 1
        && e[g].isGroup()) {
        const QString name = first.token.upper();
        if (name == "ORA_ARITH") {  // term, '+' or '-', term, ...
            const std::vector<Nodes> args = SyntaxTree::splitCommas(e[g].children);
            // The type is carried from left to right, as the call evaluates. For D1 - D2 + 1 with
            // two dates it goes from Date to Number at the minus and stays Number; for D1 + 1 it
            // stays Date. A date added to a date, or taken from a number, has no meaning and gives
            // Unknown.
            Type type = termType(args.front());
            for (size_t k = 2; k < args.size() && type != Type::Unknown; k += 2) {
                const Type next = termType(args[k]);
                const bool minus = SyntaxTree::render(SyntaxTree::trimmed(args[k - 1])) == QLatin1String("'-'");
                if (next == Type::Unknown) type = Type::Unknown;
                else if (type == Type::Date && next == Type::Date) type = minus ? Type::Number : Type::Unknown;
                else if (type == Type::Date || (!minus && next == Type::Date)) type = Type::Date;
                else if (next == Type::Date) type = Type::Unknown;
            }
            return type;
        }
        // Some results depend on the arguments, so the catalog gets a callback that works out an
        // argument's type when asked, and gives Unknown for one the call does not have.
        return FunctionCatalog::resultType(FunctionCatalog::written(name), [&](int argument) {
            const std::vector<Nodes> args = SyntaxTree::splitCommas(e[g].children);
            return argument < int(args.size()) ? typeOf(args[argument]) : Type::Unknown;
        });
    }
    return Type::Unknown;
}

// Text and unknown types leave the operand as written; only a date or a number on the other side
// calls for a conversion.
void ExpressionRewriter::convertOperand(Node& operand, SchemaCatalog::Type type) const
{
    if (!isPlainOperand(operand)) return;
    if (type == Type::Date) operand = call(QStringLiteral("ORA_TO_DATE"), {operand});
    else if (type == Type::Number) operand = call(QStringLiteral("ORA_TO_NUMBER"), {operand});
}

// Converts at most one side of a comparison. A literal or bound value takes the type of the other
// side, so with a date column D, D >= :P becomes D >= ORA_TO_DATE(:P). If neither side is such a
// value, a text side is read as a number when the other is one: C = 7 becomes ORA_TO_NUMBER(C) =
// 7. The comparison stays as it is when an operand is missing.
void ExpressionRewriter::convertAt(Nodes& list, int op) const
{
    const PrimarySpan left = primaryBackward(list, op - 1);
    const PrimarySpan right = primaryForward(list, op + 1);
    if (!left.valid() || !right.valid()) return;
    if (left.begin == left.end && isPlainOperand(list[left.begin]))
        convertOperand(list[left.begin], typeOf(right.nodes(list)));
    else if (right.begin == right.end && isPlainOperand(list[right.begin]))
        convertOperand(list[right.begin], typeOf(left.nodes(list)));
    else if (standsAlone(list, left) && standsAlone(list, right)) {
        const Type leftType = typeOf(left.nodes(list));
        const Type rightType = typeOf(right.nodes(list));
        if (leftType == Type::Text && rightType == Type::Number) readAsNumber(list, left);
        else if (rightType == Type::Text && leftType == Type::Number) readAsNumber(list, right);
    }
}

// Text (a column, a function's result) compared with a number is read as a number, as Oracle
// reads it: by the session's decimal character, ORA-01722 for text that is none. SQLite would
// compare the number as text instead ('007' = 7 would be false).
void ExpressionRewriter::readAsNumber(Nodes& list, const PrimarySpan& span)
{
    Node converted = call(QStringLiteral("ORA_TO_NUMBER"), span.nodes(list));
    // Unlike collapse(), this removes the rest of the span, so positions after it change.
    // convertAt(), convertBetween() and convertIn() call it as their last step, after they have
    // used the positions they found.
    list.erase(list.begin() + span.begin + 1, list.begin() + span.end + 1);
    list[span.begin] = std::move(converted);
}

// Treats both bounds as compared with the value before BETWEEN, or before NOT BETWEEN: with a date
// column D, D BETWEEN :A AND :B gets ORA_TO_DATE around each bound. A text value is itself read as
// a number as soon as one bound is a number.
void ExpressionRewriter::convertBetween(Nodes& list, int at) const
{
    int subject = SyntaxTree::prevSignificant(list, at - 1);
    if (subject >= 0 && list[subject].isWord("NOT")) subject = SyntaxTree::prevSignificant(list, subject - 1);
    const PrimarySpan left = primaryBackward(list, subject);
    const PrimarySpan low = primaryForward(list, at + 1);
    if (!left.valid() || !low.valid()) return;
    // The first AND after the lower bound belongs to BETWEEN. If something else follows, the lower
    // bound is a longer expression and nothing is converted.
    const int andAt = SyntaxTree::nextSignificant(list, low.end + 1);
    if (andAt < 0 || !list[andAt].isWord("AND")) return;
    const PrimarySpan high = primaryForward(list, andAt + 1);
    const Type type = typeOf(left.nodes(list));
    if (low.begin == low.end) convertOperand(list[low.begin], type);
    if (high.valid() && high.begin == high.end) convertOperand(list[high.begin], type);
    if (type == Type::Text && high.valid() && standsAlone(list, left)
        && (typeOf(low.nodes(list)) == Type::Number || typeOf(high.nodes(list)) == Type::Number))
        readAsNumber(list, left);
}

// Converts between the value before IN, or NOT IN, and the listed values. For a number column N, N
// IN ('1', :P) gets ORA_TO_NUMBER around both items.
void ExpressionRewriter::convertIn(Nodes& list, int at) const
{
    const int group = SyntaxTree::nextSignificant(list, at + 1);
    if (group < 0 || !list[group].isGroup()) return;
    int subject = SyntaxTree::prevSignificant(list, at - 1);
    if (subject >= 0 && list[subject].isWord("NOT")) subject = SyntaxTree::prevSignificant(list, subject - 1);
    const PrimarySpan left = primaryBackward(list, subject);
    if (!left.valid()) return;
    const Type type = typeOf(left.nodes(list));
    if (type == Type::Text && standsAlone(list, left)) {
        const std::vector<Nodes> items = SyntaxTree::splitCommas(list[group].children);
        // The text side is converted only if every item is a number, as in C IN (7, 8). With C IN
        // (7, 'x') it stays text, since reading C as a number could fail on values that match 'x'.
        if (std::all_of(items.begin(), items.end(), [&](const Nodes& item) { return typeOf(item) == Type::Number; }))
            readAsNumber(list, left);
        return;
    }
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
    // Only the name changes; the argument stays where it is. With a format as second argument the
    // call is left alone.
    if (args.size() == 1 && typeOf(args.front()) == Type::Date) list[at] = Node::word(QStringLiteral("ORA_DATE_TEXT"));
}

// NVL(number, text): the text converts to a number, as Oracle converts NVL's second argument to
// the first one's type whichever is chosen (NVL(1, 'a') is ORA-01722).
void ExpressionRewriter::convertNvl(Nodes& list, int at) const
{
    const int group = SyntaxTree::nextSignificant(list, at + 1);
    if (group < 0 || !list[group].isGroup()) return;
    std::vector<Nodes> args = SyntaxTree::splitCommas(list[group].children);
    if (args.size() != 2 || typeOf(args[0]) != Type::Number || typeOf(args[1]) != Type::Text) return;
    // Without this the literal would reach the function as text, and the result would be text or a
    // number depending on which argument is chosen.
    args[1] = {call(QStringLiteral("ORA_TO_NUMBER"), SyntaxTree::trimmed(args[1]))};
    list[group].children = SyntaxTree::joinCommas(args);
}

// Looks for the calls under their ORA_ names, so rewriteFunctions() must have renamed them before.
// The groups go first: a conversion made inside a call is then in place when the type of that call
// is asked for.
void ExpressionRewriter::convertComparisons(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) convertComparisons(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[i].isWord("ORA_TO_CHAR")) convertDateText(list, i);
        else if (list[i].isWord("ORA_NVL")) convertNvl(list, i);
        else if (isComparison(list[i])) convertAt(list, i);
        else if (list[i].isWord("BETWEEN")) convertBetween(list, i);
        else if (list[i].isWord("IN")) convertIn(list, i);
    }
}

// Joins a whole chain in one call, so A || B || C becomes ORA_CONCAT(A, B, C) with no nesting up
// to 121 operands. Operands whose text form depends on more than their stored value, bound values
// and dates, first go through a function that writes them as text.
void ExpressionRewriter::rewriteConcatenation(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewriteConcatenation(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("||")) continue;
        ConcatenationChain chain = concatenationAt(list, i);
        if (!chain.valid()) missingExpression(QStringLiteral("||"));
        std::vector<Nodes>& operands = chain.operands;
        for (Nodes& operand : operands) {
            if (operand.size() == 1 && operand.front().isKind(Token::Kind::Parameter))
                operand = {call(QStringLiteral("ORA_PARAM_TEXT"), operand)};
            else if (typeOf(operand) == Type::Date)
                operand = {call(QStringLiteral("ORA_DATE_TEXT"), operand)};
        }
        collapse(list, chain.begin, chain.end, chainedCall(QStringLiteral("ORA_CONCAT"), operands, 1));
        i = chain.end;
    }
}

namespace {

// What SQLite does to read an operand of DECODE. Inert: it reads a literal, NULL, a bind
// parameter, a column or NVL of those, which never fails nor changes anything, so that reading it
// always (as a function's argument) or only when chosen (as a CASE result) is all one. Fixed: inert
// without a column, the same for every row of one run of the statement.
enum class Operand { Other, Inert, Fixed };

// Looks at the expression without blanks and comments, and answers Other for any shape it does not
// know, so a new kind of node is never taken as harmless by accident. NVL(:E, 0) is Fixed,
// NVL(CODIGO, 0) is Inert because of the column, and a call of any other function is Other.
Operand operandKind(const Nodes& expression)
{
    Nodes e;
    for (const Node& n : expression)
        if (n.significant()) e.push_back(n);
    if (e.size() == 1) {
        const Node& n = e.front();
        if (n.isKind(Token::Kind::Number) || n.isKind(Token::Kind::String) || n.isKind(Token::Kind::Parameter)
            || n.isWord("NULL"))
            return Operand::Fixed;
        if ((n.kind == Node::Kind::Name && n.parts.size() == 2) || n.isKind(Token::Kind::Quoted)
            || (n.isKind(Token::Kind::Word) && !isKeyword(n)))
            return Operand::Inert;
        if (n.isGroup() && n.closed) return operandKind(n.children);  // (x), or a call made by call()
        return Operand::Other;
    }
    if (e.size() == 2 && (e[0].isSymbol("-") || e[0].isSymbol("+")) && e[1].isKind(Token::Kind::Number))
        return Operand::Fixed;
    // The function is looked for under its new name, since this runs after rewriteFunctions(). Its
    // result is only as constant as the less constant of its two arguments.
    if (e.size() == 2 && e[0].isWord("ORA_NVL") && e[1].isGroup() && e[1].closed) {
        const std::vector<Nodes> args = SyntaxTree::splitCommas(e[1].children);
        if (args.size() != 2) return Operand::Other;
        const Operand first = operandKind(args[0]), second = operandKind(args[1]);
        if (first == Operand::Other || second == Operand::Other) return Operand::Other;
        return first == Operand::Fixed && second == Operand::Fixed ? Operand::Fixed : Operand::Inert;
    }
    return Operand::Other;
}

} // namespace

// DECODE(a, b1, r1, ..., [default]) whose operand and search values are fixed for a run of the
// statement (DECODE(NVL(:EMPRESA, 0), 0, CODIGO_EMPRESA, :EMPRESA)) and whose results are inert:
// CASE ORA_DECODE_INDEX(a, b1, ...) WHEN 1 THEN r1 ... [ELSE default] END. The engine makes the
// choice once per run instead of calling DECODE for every row; ORA_DECODE_INDEX matches as DECODE
// does, and a CASE gives its result as it stands, without affinity, as the function does. Only up
// to SQLite's 127 arguments, beyond which DECODE is refused as before.
void ExpressionRewriter::rewriteFixedDecode(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewriteFixedDecode(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isWord("ORA_DECODE")) continue;
        const int g = SyntaxTree::nextSignificant(list, i + 1);
        if (g < 0 || !list[g].isGroup() || !list[g].closed) continue;
        const std::vector<Nodes> args = SyntaxTree::splitCommas(list[g].children);
        if (args.size() < 3 || args.size() > 127) continue;
        // With 6 arguments there are 2 pairs and a default, with 5 there are 2 pairs and none. A
        // default is there exactly when the count is even.
        const size_t pairs = (args.size() - 1) / 2;
        bool fixed = true;
        for (size_t k = 0; k < args.size() && fixed; ++k) {
            // The operand and the search values must be Fixed; results and default need only be
            // Inert. With 6 arguments, 0, 1 and 3 are tested as search values, 2 and 4 are results
            // and 5, not below 2 * pairs, is the default.
            const bool search = k == 0 || (k % 2 == 1 && k < 2 * pairs);
            const Operand kind = operandKind(args[k]);
            fixed = search ? kind == Operand::Fixed : kind != Operand::Other;
        }
        if (!fixed) continue;
        std::vector<Nodes> choice{SyntaxTree::trimmed(args[0])};
        for (size_t k = 0; k < pairs; ++k) choice.push_back(SyntaxTree::trimmed(args[2 * k + 1]));
        // DECODE(:E, 0, A, :E) has one pair and a default and becomes CASE ORA_DECODE_INDEX(:E, 0)
        // WHEN 1 THEN A ELSE :E END.
        Nodes out{Node::word(QStringLiteral("CASE")), Node::space(),
                  call(QStringLiteral("ORA_DECODE_INDEX"), SyntaxTree::joinCommas(choice))};
        auto add = [&](const char* word, const Nodes& value) {
            out.insert(out.end(), {Node::space(), Node::word(QString::fromLatin1(word)), Node::space()});
            const Nodes v = SyntaxTree::trimmed(value);
            out.insert(out.end(), v.begin(), v.end());
        };
        for (size_t k = 0; k < pairs; ++k) {
            add("WHEN", {Node::leaf(Token::Kind::Number, QString::number(k + 1))});
            add("THEN", args[2 * k + 2]);
        }
        // Without a default there is no ELSE, and the CASE gives null when nothing matches, as
        // DECODE does.
        if (args.size() % 2 == 0) add("ELSE", args.back());
        out.insert(out.end(), {Node::space(), Node::word(QStringLiteral("END"))});
        // The parentheses make the CASE one node, so it stays a single operand of whatever
        // surrounded the DECODE.
        collapse(list, i, g, Node::group(std::move(out)));
        i = g;
    }
}

} // namespace data::dialect
