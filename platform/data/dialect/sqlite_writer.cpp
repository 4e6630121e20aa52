/*
 * Rewrites a parsed Oracle statement in place into SQLite's syntax and the dialect's ORA_
 * functions. write() runs its passes in a fixed order over one node tree, each working on what the
 * earlier ones left. In the first pass rewriteFunctions scans a list, writeWord sorts out each
 * word and writeCall asks FunctionCatalog how a call is written. A handler that replaces a whole
 * call rewrites the arguments itself, because the scan moves on past the result. The TypeScope is
 * shared with the arithmetic and comparison passes, and Context::View switches some rewrites off.
 */
#include "platform/data/dialect/sqlite_writer.h"

#include "platform/data/dialect/date_literal.h"
#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/sqlite_fixed_decode.h"
#include "platform/data/dialect/refusal.h"
#include "platform/data/dialect/sql_quote.h"
#include "platform/data/dialect/sqlite_arithmetic.h"
#include "platform/data/dialect/sqlite_comparisons.h"
#include "platform/data/dialect/tokenizer.h"
#include "platform/data/dialect/type_scope.h"
#include "platform/error/oracle_error.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <optional>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;
using Rewrite = FunctionCatalog::Rewrite;

Node call(const QString& function, Nodes arguments)
{
    return SyntaxTree::call(function, std::move(arguments));
}

// Takes the bare text and adds the quotes, whereas the text of a String token already has its
// quotes, as the test for '' in rewriteFunctions shows.
Node stringLiteral(const QString& text)
{
    return Node::leaf(Token::Kind::String, quoteLiteral(text));
}

Node comma()
{
    return Node::symbol(QStringLiteral(","));
}

// ORA-00936, raised when an operator or a call has nothing significant where its operand should
// be.
[[noreturn]] void missingExpression(const QString& op)
{
    throw error::OracleError::make(936, error::Kind::Failed, QStringLiteral("missing expression"), QStringLiteral("an operand of ") + op);
}

[[noreturn]] void onlyPartitionBy()
{
    throw error::OracleError::make(30487, error::Kind::Failed, QStringLiteral("ORDER BY not allowed here"),
                                   QStringLiteral("COUNT(DISTINCT ...) OVER takes only PARTITION BY"));
}

// The comparison is exact, so the caller passes the word in upper case. All three words end up as
// the same ORA_SYSDATE call.
bool isPseudoColumn(const QString& word)
{
    return word == "SYSDATE" || word == "CURRENT_DATE" || word == "SYSTIMESTAMP";
}

// The nodes between a group's top-level FROM and its end, and before it.
int topLevelFrom(const Nodes& inner)
{
    // Only this level is searched: the FROM of a subquery lies inside a group of its own and is
    // not found. The result is -1 when there is none.
    for (int k = 0; k < int(inner.size()); ++k)
        if (inner[k].isWord("FROM")) return k;
    return -1;
}

// Nodes of `text`, with every word named in `parts` replaced by its nodes.
Nodes fromTemplate(const QString& text, const QHash<QString, Nodes>& parts)
{
    // The template goes through the same tokenizer and tree builder as a statement, so the result
    // has the same kinds of node as parsed SQL and the later passes can work on it.
    Nodes nodes = SyntaxTree::build(Tokenizer::tokenize(text));
    std::function<void(Nodes&)> fill = [&](Nodes& list) {
        for (int k = 0; k < int(list.size()); ++k) {
            if (list[k].isGroup()) { fill(list[k].children); continue; }
            // Placeholders match by exact text, in the case the template writes them.
            if (!list[k].isKind(Token::Kind::Word) || !parts.contains(list[k].token.text)) continue;
            const Nodes value = parts.value(list[k].token.text);
            list.erase(list.begin() + k);
            list.insert(list.begin() + k, value.begin(), value.end());
            // Steps to the last inserted node, so that a value which itself contains a placeholder
            // word is not filled again. For an empty value this steps back by one, and the node
            // that moved into the gap is still looked at.
            k += int(value.size()) - 1;
        }
    };
    fill(nodes);
    return nodes;
}

// One key of LISTAGG's ORDER BY as ORA_LISTAGG takes it: the key, then its flags (1: descending,
// 2: nulls first).
void appendListaggKey(Nodes& arguments, Nodes key)
{
    key = SyntaxTree::trimmed(key);
    bool descending = false;
    std::optional<bool> nullsFirst;
    // The modifiers are peeled off from the end until something else turns up. ID DESC NULLS LAST
    // loses LAST, NULLS and DESC in turn and leaves ID.
    while (!key.empty()) {
        const Node& w = key.back();
        if (w.isWord("DESC")) descending = true;
        else if (w.isWord("FIRST") || w.isWord("LAST")) nullsFirst = w.isWord("FIRST");
        else if (!w.isWord("ASC") && !w.isWord("NULLS")) break;
        key.pop_back();
        key = SyntaxTree::trimmed(key);
    }
    // Without NULLS FIRST or LAST, nulls count as the greatest value, as in Oracle: first when
    // descending, last when ascending. So ID gives 0, ID DESC gives 1 + 2 = 3, ID DESC NULLS LAST
    // gives 1 and ID NULLS FIRST gives 2.
    const int flags = (descending ? 1 : 0) + (nullsFirst.value_or(descending) ? 2 : 0);
    arguments.push_back(comma());
    arguments.insert(arguments.end(), key.begin(), key.end());
    arguments.push_back(comma());
    arguments.push_back(Node::leaf(Token::Kind::Number, QString::number(flags)));
}

// PARTITION BY p, and nothing else, in the window of COUNT(DISTINCT x) OVER (...).
void checkPartitionOnly(const Nodes& partition)
{
    const int p = SyntaxTree::nextSignificant(partition, 0);
    // An empty window, OVER (), is accepted: the whole result is then one partition.
    if (p < 0) return;
    const int by = SyntaxTree::nextSignificant(partition, p + 1);
    if (!partition[p].isWord("PARTITION") || by < 0 || !partition[by].isWord("BY")) onlyPartitionBy();
    // Only words directly in the window are checked; an ORDER BY inside a parenthesised expression
    // of the partition is in its own group and passes.
    for (const Node& n : partition)
        if (n.isWord("ORDER") || n.isWord("ROWS") || n.isWord("RANGE")) onlyPartitionBy();
}

} // namespace

SqliteWriter::SqliteWriter(TypeScope& scope, Context context) : scope_(scope), context_(context) {}

void SqliteWriter::write(Nodes& statement)
{
    // First, because later passes look for the names written here, such as ORA_TO_CHAR, ORA_NVL
    // and ORA_DECODE. It also folds LISTAGG's ORDER BY into plain arguments, so orderNulls no
    // longer meets it.
    rewriteFunctions(statement);
    orderNulls(statement);
    // Before the joins, so that in A || B * 2 the product is already an ORA_TERM call when the
    // chain is cut into operands.
    SqliteArithmetic(scope_).rewrite(statement);
    rewriteConcatenation(statement);
    SqliteComparisons(scope_).convert(statement);  // after the joins, so that text joined with || is one operand
    if (context_ != Context::View) SqliteFixedDecode::rewrite(statement);  // last: the passes above read DECODE's type
}

// Runs the first pass alone: sort order, arithmetic, joins and comparisons in the list stay as
// written.
void SqliteWriter::writeExpressions(Nodes& list)
{
    rewriteFunctions(list);
}

void SqliteWriter::rewriteFunctions(Nodes& list) const
{
    // The size is read again on each turn, since writeWord may change the list's length. Where a
    // call only has its name changed, its argument group is still ahead in the list and is
    // rewritten on a later turn.
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup()) rewriteFunctions(n.children);
        else if (n.isKind(Token::Kind::String) && n.token.text == QLatin1String("''"))
            n = Node::word(QStringLiteral("NULL"));  // Oracle's empty text is null
        else if (n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Word)
            writeWord(list, i);
    }
}

// A word: a typed literal, a pseudo-column or a call.
void SqliteWriter::writeWord(Nodes& list, int& i) const
{
    // This reference points into the list, so it must not be used after a collapse; the branches
    // that assign through it do not collapse anything.
    Node& n = list[i];
    const QString word = n.token.upper();
    const int next = SyntaxTree::nextSignificant(list, i + 1);
    const bool hasArguments = next >= 0 && list[next].isGroup();
    // DATE is a literal only with a string behind it. Elsewhere, as in CAST(X AS DATE), the word
    // is left for others to read.
    if (word == "DATE" && next >= 0 && list[next].isKind(Token::Kind::String))
        SyntaxTree::collapse(list, i, next, call(QStringLiteral("ORA_TO_DATE"), {stringLiteral(DateLiteral::dateTime(list[next].token.text))}));
    else if (!hasArguments && isPseudoColumn(word))
        n = call(QStringLiteral("ORA_SYSDATE"), {});
    else if (!hasArguments && word == "USER")
        n = call(QStringLiteral("ORA_USER"), {});
    else if (hasArguments)
        writeCall(list, i, next);
}

// A call: the catalogue's rewrite, when it names one that takes the call; else COUNT(DISTINCT)
// over a window; else the function the catalogue names for SQLite.
void SqliteWriter::writeCall(Nodes& list, int& at, int group) const
{
    // Any word followed by a group arrives here, the IN of X IN (1, 2) included, so the catalogue
    // may have no name to offer.
    const QString word = list[at].token.upper();
    const FunctionCatalog::Writing writing = FunctionCatalog::writing(FunctionCatalog::find(word), Target::Sqlite);
    // A rewrite that returns false has left the call as it was, and the steps below then treat it
    // like any other function.
    if (writing.rewrite != Rewrite::None && rewriteCall(writing.rewrite, list, at, group)) return;
    if (rewriteDistinctWindow(list, at, group)) return;
    // Only the word is replaced. The group of arguments stays where it is, and the scan in
    // rewriteFunctions reaches it next.
    if (writing.name && word != QLatin1String(writing.name)) list[at] = Node::word(QLatin1String(writing.name));
}

bool SqliteWriter::rewriteCall(Rewrite rewrite, Nodes& list, int& at, int group) const
{
    switch (rewrite) {
    case Rewrite::TextDate:
        // TO_DATE of a text literal by the session's format. (A view keeps ORA_TO_DATE, which every
        // version of the library has.)
        if (!isOneLiteral(list[group].children) || context_ == Context::View) return false;
        list[at] = Node::word(QStringLiteral("ORA_TEXT_DATE"));
        return true;
    case Rewrite::Listagg: rewriteListagg(list, at); return true;
    // True even when rewriteCast leaves the call alone, so that a CAST to a type it does not know
    // keeps its own name and syntax.
    case Rewrite::Cast: rewriteCast(list, at, group); return true;
    case Rewrite::Extract: rewriteExtract(list, at, group); return true;
    case Rewrite::Trim: return rewriteTrim(list, at, group);
    case Rewrite::DecimalTotal: return rewriteDecimalTotal(list, at, group);
    case Rewrite::None:
        return false;
    // These rewrites are not carried out for SQLite, so meeting one is reported as an error. They
    // are listed without a default label, which lets a compiler that checks switches over enums
    // point out a value added later.
    case Rewrite::ToNumber:
    case Rewrite::ToChar:
    case Rewrite::ToDate:
    case Rewrite::Extreme:
    case Rewrite::Replace:
    case Rewrite::Decode:
    case Rewrite::DateUnit:
    case Rewrite::TypedNvl:
        break;
    }
    FunctionCatalog::notThisWriters(list[at].token.upper(), Target::Sqlite);
}

// A sum of decimals is decimal, as Oracle's (ten times 0.1 is 1): the engine's binary total is
// taken at 15 significant digits. (A view keeps the engine's own.)
bool SqliteWriter::rewriteDecimalTotal(Nodes& list, int& at, int group) const
{
    // This comes before the view check, so a DISTINCT total over a window is refused in views too:
    // rewriteDistinctWindow accepts no function but COUNT.
    if (rewriteDistinctWindow(list, at, group)) return true;
    if (context_ == Context::View) return false;
    const PrimarySpan span = primaryForward(list, at);
    Nodes total = span.nodes(list);
    // The span may hold more than one group, the arguments and the window of an OVER. Their
    // contents are rewritten here, while the function's own word stays as written inside
    // ORA_DECIMAL.
    for (Node& part : total)
        if (part.isGroup()) rewriteFunctions(part.children);
    SyntaxTree::collapse(list, span.begin, span.end, call(QStringLiteral("ORA_DECIMAL"), std::move(total)));
    at = span.end;
    return true;
}

void SqliteWriter::rewriteListagg(Nodes& list, int at) const
{
    const int args = SyntaxTree::nextSignificant(list, at + 1);
    rewriteFunctions(list[args].children);
    std::vector<Nodes> items = SyntaxTree::splitCommas(list[args].children);
    Nodes arguments = items.front();
    arguments.push_back(comma());
    if (items.size() > 1) arguments.insert(arguments.end(), items[1].begin(), items[1].end());
    else arguments.push_back(Node::word(QStringLiteral("NULL")));
    // Marks the end of what is replaced: the argument group, or the ORDER BY group when a WITHIN
    // GROUP follows. Anything behind it stays in the list.
    int last = args;

    const int within = SyntaxTree::nextSignificant(list, args + 1);
    // Each step needs the one before, and -1 carries through to the end, so LISTAGG without a
    // complete WITHIN GROUP (...) simply gets no sort keys.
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
        for (const Nodes& key : SyntaxTree::splitCommas(Nodes(keys.begin() + (by + 1), keys.end())))
            appendListaggKey(arguments, key);
    }
    // LISTAGG(NAME, ';') WITHIN GROUP (ORDER BY ID DESC) ends as ORA_LISTAGG(NAME, ';', ID, 3).
    SyntaxTree::collapse(list, at, last, call(QStringLiteral("ORA_LISTAGG"), std::move(arguments)));
}

void SqliteWriter::rewriteExtract(Nodes& list, int at, int group) const
{
    Nodes inner = list[group].children;
    const int field = SyntaxTree::nextSignificant(inner, 0);
    const int from = field < 0 ? -1 : SyntaxTree::nextSignificant(inner, field + 1);
    // The field must be one unquoted word with FROM directly behind it; everything after FROM is
    // the value.
    if (field < 0 || !inner[field].isKind(Token::Kind::Word) || from < 0 || !inner[from].isWord("FROM"))
        Refusal::notSupported(QStringLiteral("EXTRACT without field FROM value"));
    Nodes value(inner.begin() + from + 1, inner.end());
    if (SyntaxTree::nextSignificant(value, 0) < 0) missingExpression(QStringLiteral("EXTRACT"));
    rewriteFunctions(value);
    // The field becomes a text argument in upper case: EXTRACT(year FROM DT) gives
    // ORA_EXTRACT('YEAR', DT).
    Nodes args{stringLiteral(inner[field].token.upper()), comma()};
    args.insert(args.end(), value.begin(), value.end());
    SyntaxTree::collapse(list, at, group, call(QStringLiteral("ORA_EXTRACT"), std::move(args)));
}

bool SqliteWriter::rewriteTrim(Nodes& list, int at, int group) const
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
        // The mode is passed as a number: 1 trims the front, 2 the end and 0 both, which also
        // holds when no word is given.
        mode = head[first].isWord("LEADING") ? 1 : head[first].isWord("TRAILING") ? 2 : 0;
        head.erase(head.begin(), head.begin() + first + 1);
    }
    // TRIM(LEADING FROM S) and TRIM(FROM S) name no character, so a blank is trimmed.
    if (SyntaxTree::nextSignificant(head, 0) < 0) head = {stringLiteral(QStringLiteral(" "))};
    rewriteFunctions(head);
    rewriteFunctions(source);
    // The source goes first, then the character and the mode: TRIM(LEADING '0' FROM S) gives
    // ORA_TRIM_CHAR(S, '0', 1).
    Nodes args = source;
    args.push_back(comma());
    args.insert(args.end(), head.begin(), head.end());
    args.push_back(comma());
    args.push_back(Node::leaf(Token::Kind::Number, QString::number(mode)));
    SyntaxTree::collapse(list, at, group, call(QStringLiteral("ORA_TRIM_CHAR"), std::move(args)));
    return true;
}

// COUNT(DISTINCT x) OVER (PARTITION BY p): SQLite takes no DISTINCT in a window function. The
// distinct values of a partition are its dense ranks counted from both ends (less one), less
// one more when the partition holds nulls, which rank as one value but are never counted.
bool SqliteWriter::rewriteDistinctWindow(Nodes& list, int at, int group) const
{
    Nodes inner = list[group].children;
    const int distinct = SyntaxTree::nextSignificant(inner, 0);
    // Without DISTINCT, or without an OVER behind the call, nothing is changed, because SQLite
    // takes COUNT(DISTINCT X) as a plain aggregate.
    if (distinct < 0 || !inner[distinct].isWord("DISTINCT")) return false;
    const int over = SyntaxTree::nextSignificant(list, group + 1);
    if (over < 0 || !list[over].isWord("OVER")) return false;
    const QString function = list[at].token.upper();
    const int window = SyntaxTree::nextSignificant(list, over + 1);
    // SUM(DISTINCT X) OVER (...) and a window given by name are refused, since the ranks below
    // yield only a count and need the window's text.
    if (function != "COUNT" || window < 0 || !list[window].isGroup())
        Refusal::notSupported(function + QStringLiteral("(DISTINCT ...) OVER (...)"));
    Nodes value(inner.begin() + distinct + 1, inner.end());
    if (SyntaxTree::nextSignificant(value, 0) < 0) missingExpression(QStringLiteral("COUNT(DISTINCT)"));
    Nodes partition = list[window].children;
    checkPartitionOnly(partition);
    rewriteFunctions(value);
    rewriteFunctions(partition);
    // The value is put in parentheses because the template sets it before DESC and IS NULL, which
    // must apply to the whole expression. The partition is a clause and goes in bare.
    const Nodes x{Node::group(value)};
    // For a partition holding 1, 1, 2 and null, the row with 2 ranks second from both ends: 2 + 2
    // - 1 = 3 different values, less one for the null, leaves 2. The two orders must stay exact
    // opposites, which orderNulls keeps by putting nulls last in one and first in the other.
    Nodes rewritten = fromTemplate(
        QStringLiteral("ORA_DISTINCT_COUNT(DENSE_RANK() OVER (ORA_P ORDER BY ORA_X), DENSE_RANK() OVER (ORA_P ORDER BY ORA_X DESC),"
                       " MAX(CASE WHEN ORA_X IS NULL THEN 1 ELSE 0 END) OVER (ORA_P))"),
        {{QStringLiteral("ORA_X"), x}, {QStringLiteral("ORA_P"), partition}});
    SyntaxTree::collapse(list, at, window, Node::group(std::move(rewritten)));
    return true;
}

void SqliteWriter::rewriteCast(Nodes& list, int at, int group) const
{
    Nodes& inner = list[group].children;
    rewriteFunctions(inner);
    int as = -1;
    // The last AS at this level wins, since the type stands at the end. A CAST nested in the
    // expression has its AS inside its own group.
    for (int k = 0; k < int(inner.size()); ++k)
        if (inner[k].isWord("AS")) as = k;
    if (as < 0) return;
    const int typeAt = SyntaxTree::nextSignificant(inner, as + 1);
    if (typeAt < 0) return;
    const int sizeAt = SyntaxTree::nextSignificant(inner, typeAt + 1);
    QStringList size;
    if (sizeAt >= 0 && inner[sizeAt].isGroup())
        for (const Nodes& n : SyntaxTree::splitCommas(inner[sizeAt].children))
            size << SyntaxTree::render(SyntaxTree::trimmed(n)).trimmed();
    // The expression is copied out of the group before the collapse replaces that group. When
    // castCall returns nothing, the CAST stays in place with its contents already rewritten.
    std::optional<Node> replacement = castCall(Nodes(inner.begin(), inner.begin() + as), inner[typeAt].token.upper(), size);
    if (replacement) SyntaxTree::collapse(list, at, group, std::move(*replacement));
}

// CAST(expression AS type(size...)) as the dialect's function for the type; none for a type it
// leaves to the engine.
std::optional<Node> SqliteWriter::castCall(const Nodes& expression, const QString& type, const QStringList& size)
{
    auto withArgument = [&](const QString& value, const QString& precision = QString()) {
        Nodes args = expression;
        args.push_back(comma());
        // An argument without a value is written as NULL, so CAST(X AS VARCHAR2) gives
        // ORA_CAST_TEXT(X, NULL) and VARCHAR2(20) gives ORA_CAST_TEXT(X, 20).
        args.push_back(value.isEmpty() ? Node::word(QStringLiteral("NULL")) : Node::leaf(Token::Kind::Number, value));
        // The precision * sets no limit of its own, so NUMBER(*, 2) passes only the scale.
        if (!precision.isEmpty() && precision != QLatin1String("*"))
            args.insert(args.end(), {comma(), Node::leaf(Token::Kind::Number, precision)});
        return args;
    };
    static const QSet<QString> texts = {"VARCHAR2", "VARCHAR", "CHAR", "NVARCHAR2", "NCHAR", "CHARACTER"};
    static const QSet<QString> numbers = {"NUMBER", "NUMERIC", "DECIMAL", "INTEGER", "INT", "SMALLINT"};
    if (texts.contains(type)) return call(QStringLiteral("ORA_CAST_TEXT"), withArgument(size.value(0)));
    if (numbers.contains(type)) {
        // One size alone is a precision with no decimals. So NUMBER(10) gives ORA_CAST_NUMBER(X,
        // 0, 10), NUMBER(10, 2) gives (X, 2, 10), INTEGER gives (X, 0) and a bare NUMBER gives (X,
        // NULL).
        const bool integral = type.startsWith(QLatin1String("INT")) || type == "SMALLINT" || size.size() == 1;
        // NUMBER(p, s): rounded to s decimals, at most p digits in all (ORA-01438 beyond).
        const QString scale = integral ? QStringLiteral("0") : size.value(1);
        return call(QStringLiteral("ORA_CAST_NUMBER"), withArgument(scale, scale.isEmpty() ? QString() : size.value(0)));
    }
    if (type == "DATE") return call(QStringLiteral("ORA_TO_DATE"), expression);
    return std::nullopt;
}

// Oracle sorts nulls as the greatest value and SQLite as the smallest, so each key that does not
// say where its nulls go gets Oracle's default written out. Subqueries and windows are reached
// through their groups.
void SqliteWriter::orderNulls(Nodes& list) const
{
    // Words that can follow a sort list at the same level, in a query, a window frame or a set
    // operation. Without them the last key would swallow the next clause, and NULLS LAST would
    // land behind it.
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
            // A key with its own NULLS FIRST or NULLS LAST is kept as written.
            if (hasNulls) continue;
            const bool descending = item[last].isWord("DESC");
            // Inserted right behind the last significant node, so A DESC becomes A DESC NULLS
            // FIRST and A becomes A NULLS LAST.
            item.insert(item.begin() + last + 1,
                        {Node::space(), Node::word(QStringLiteral("NULLS")), Node::space(),
                         Node::word(descending ? QStringLiteral("FIRST") : QStringLiteral("LAST"))});
        }
        Nodes rebuilt = SyntaxTree::joinCommas(items);
        list.erase(list.begin() + by + 1, list.begin() + end);
        list.insert(list.begin() + by + 1, rebuilt.begin(), rebuilt.end());
        // The list has grown, so the scan resumes from the last rebuilt node, and the next turn
        // looks at whatever ended the sort list.
        i = by + int(rebuilt.size());
    }
}

// a || b || c → ORA_CONCAT(a, b, c), bound values and dates as Oracle writes them into text.
void SqliteWriter::rewriteConcatenation(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewriteConcatenation(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isSymbol("||")) continue;
        // SQLite's own || gives null as soon as one operand is null, where Oracle's reads null as
        // empty text. The whole chain is therefore taken at once and handed to a function.
        ConcatenationChain chain = concatenationAt(list, i);
        if (!chain.valid()) missingExpression(QStringLiteral("||"));
        std::vector<Nodes>& operands = chain.operands;
        for (Nodes& operand : operands) {
            // The parameter test comes first, so a bound value is turned into text by
            // ORA_PARAM_TEXT whatever type the scope would give it. Operands that are neither
            // parameters nor dates go in unchanged.
            if (operand.size() == 1 && operand.front().isKind(Token::Kind::Parameter))
                operand = {call(QStringLiteral("ORA_PARAM_TEXT"), operand)};
            else if (scope_.typeOf(operand) == Type::Date)
                operand = {call(QStringLiteral("ORA_DATE_TEXT"), operand)};
        }
        // The operators are dropped, so arguments come one by one, hence the step of 1. Beyond its
        // limit of 121 arguments chainedCall nests the calls: with 122 operands the first 121 form
        // an inner ORA_CONCAT.
        SyntaxTree::collapse(list, chain.begin, chain.end, SqliteArithmetic::chainedCall(QStringLiteral("ORA_CONCAT"), operands, 1));
        i = chain.end;
    }
}

} // namespace data::dialect
