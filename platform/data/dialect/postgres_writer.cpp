#include "platform/data/dialect/postgres_writer.h"

#include "platform/data/dialect/date_literal.h"
#include "platform/data/dialect/expression_spans.h"
#include "platform/data/dialect/function_catalog.h"
#include "platform/data/dialect/postgres_comparisons.h"
#include "platform/data/dialect/postgres_date_functions.h"
#include "platform/data/dialect/postgres_nodes.h"
#include "platform/data/dialect/postgres_operators.h"
#include "platform/data/dialect/type_scope.h"
#include "platform/data/dialect/sql_quote.h"
#include "platform/data/dialect/tokenizer.h"
#include "platform/error/database_error.h"
#include "platform/error/oracle_error.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;
using namespace pgnodes;

// A quoted name in capitals is the name Oracle gives an unquoted one; PostgreSQL folds those to
// lower case, so it is written as PostgreSQL stores it.
void foldQuoted(Node& n)
{
    const QString text = n.token.text;
    const QString inner = text.mid(1, text.size() - 2);
    if (inner == inner.toUpper() && inner != inner.toLower()) n.token.text = text.toLower();
}

void foldQuotedParts(Node& name)
{
    for (QString& part : name.parts)
        if (part.startsWith(u'"')) {
            Node quoted = Node::leaf(Token::Kind::Quoted, part);
            foldQuoted(quoted);
            part = quoted.token.text;
        }
}

// Each word after a blank, and a blank after the last.
void appendWords(Nodes& out, std::initializer_list<const char*> words)
{
    for (const char* w : words) out.insert(out.end(), {Node::space(), Node::word(QLatin1String(w))});
    out.push_back(Node::space());
}

} // namespace

PostgresWriter::PostgresWriter(TypeScope& scope) : catalog_(scope.catalog()), types_(scope) {}

void PostgresWriter::qualifyRoutines(Nodes& list) const
{
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup()) {
            qualifyRoutines(n.children);
            continue;
        }
        if (!n.isKind(Token::Kind::Word)) continue;
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        if (next >= 0 && list[next].isGroup() && catalog_.hasRoutine(n.token.upper()))
            n.token.text = QStringLiteral("pg_temp.") + n.token.upper();
    }
}

QString PostgresWriter::postgresType(const QString& oracleType)
{
    static const QRegularExpression shape(QStringLiteral(R"(^\s*([A-Za-z0-9_ ]+?)\s*(\(([^)]*)\))?\s*$)"));
    const QRegularExpressionMatch m = shape.match(oracleType);
    if (!m.hasMatch()) return oracleType;
    const QString name = m.captured(1).toUpper();
    const QString size = m.captured(3).trimmed();
    const QString sized = size.isEmpty() ? QString() : u'(' + size + u')';
    if (name == "NUMBER" || name == "NUMERIC" || name == "DECIMAL") {
        if (size.isEmpty() || size.startsWith(u'*')) return QStringLiteral("NUMERIC");
        return QStringLiteral("NUMERIC") + sized;
    }
    if (name == "INTEGER" || name == "INT" || name == "SMALLINT") return QStringLiteral("BIGINT");
    if (name == "FLOAT" || name == "BINARY_DOUBLE" || name == "BINARY_FLOAT") return QStringLiteral("DOUBLE PRECISION");
    if (name == "VARCHAR2" || name == "NVARCHAR2" || name == "VARCHAR") return QStringLiteral("VARCHAR") + sized;
    if (name == "CHAR" || name == "NCHAR") return QStringLiteral("CHAR") + sized;
    if (name == "DATE") return QStringLiteral("TIMESTAMP(0)");
    if (name == "TIMESTAMP") return QStringLiteral("TIMESTAMP") + sized;
    if (name == "CLOB" || name == "NCLOB" || name == "LONG") return QStringLiteral("TEXT");
    if (name == "BLOB" || name == "RAW" || name == "LONG RAW") return QStringLiteral("BYTEA");
    throw error::OracleError::make(902, error::Kind::Unsupported, QStringLiteral("invalid datatype"), QStringLiteral("not supported here: ") + oracleType);
}

void PostgresWriter::write(Nodes& statement)
{
    rewriteDateLiterals(statement);
    qualifyRoutines(statement);
    mapTemporarySchema(statement);
    rewriteRownumLimit(statement);
    const PostgresComparisons comparisons(types_);
    const PostgresOperators operators(types_);
    comparisons.typeRoutineComparisons(statement);
    rewriteDistinctWindows(statement);
    operators.rewrite(statement);
    comparisons.readTextAsNumbers(statement);
    rewriteFunctions(statement);
    operators.rewriteQuotients(statement);
    aliasSubqueries(statement);
}

void PostgresWriter::writeExpressions(Nodes& list)
{
    rewriteFunctions(list);
}

void PostgresWriter::writeRoutineCall(Nodes& select) const
{
    qualifyRoutines(select);
}

// DATE '2024-03-05' → the date as a timestamp(0), which the date passes know as a date.
void PostgresWriter::rewriteDateLiterals(Nodes& list) const
{
    for (int i = 0; i < int(list.size()); ++i) {
        if (list[i].isGroup()) {
            rewriteDateLiterals(list[i].children);
            continue;
        }
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        if (!list[i].isWord("DATE") || next < 0 || !list[next].isKind(Token::Kind::String)) continue;
        const QString text = DateLiteral::dateTime(list[next].token.text);
        Node literal = cast({Node::symbol(quoteLiteral(text))}, "TIMESTAMP(0)");
        blank(list, i, next);
        list[i] = std::move(literal);
    }
}

// TO_DATE(text, format) by Oracle's elements and errors (pg_temp.ora_to_date); TO_DATE of a text
// literal alone by the session's date format, never as ISO text.
void PostgresWriter::rewriteToDate(Nodes& list, int at, int group) const
{
    std::vector<Nodes> args = SyntaxTree::splitCommas(list[group].children);
    if (args.size() == 1 && isOneLiteral(args[0]))
        args.push_back(parsed(QStringLiteral("current_setting('orafce.nls_date_format')")));
    else if (args.size() == 2)
        args[0] = {cast(SyntaxTree::trimmed(args[0]), "TEXT")};
    else
        return;
    list[at].token.text = QStringLiteral("pg_temp.ora_to_date");
    list[group].children = joined(args);
}

// TO_CHAR(date, format) by Oracle's elements with the session's Portuguese names
// (pg_temp.ora_date_char), unless PostgreSQL's own TO_CHAR writes the format alike.
void PostgresWriter::rewriteDateChar(Nodes& list, int at, int group) const
{
    std::vector<Nodes> args = SyntaxTree::splitCommas(list[group].children);
    if (args.size() != 2 || !types_.isDate(args[0])) return;
    const Nodes format = SyntaxTree::trimmed(args[1]);
    if (isOneLiteral(format)) {
        const QString text = format.front().token.text;
        if (PostgresDateFunctions::isPlainMask(text.mid(1, text.size() - 2))) return;
    }
    args[0] = {cast(SyntaxTree::trimmed(args[0]), "TIMESTAMP")};
    list[at].token.text = QStringLiteral("pg_temp.ora_date_char");
    list[group].children = joined(args);
}

// TRUNC(date, unit) and ROUND(date, unit) with a unit written in the statement: one of Oracle's,
// or Oracle's error (orafce would answer in its own words).
void PostgresWriter::checkDateUnit(const Nodes& arguments) const
{
    const std::vector<Nodes> args = SyntaxTree::splitCommas(arguments);
    if (args.size() != 2 || !isOneLiteral(args[1]) || !types_.isDate(args[0])) return;
    const QString unit = SyntaxTree::trimmed(args[1]).front().token.text;
    if (!PostgresDateFunctions::isDateUnit(unit.mid(1, unit.size() - 2)))
        throw error::OracleError::make(1899, error::Kind::InvalidValue, QStringLiteral("bad precision specifier"));
}

// PostgreSQL 15 wants a name for every sub-query in FROM; Oracle does not.
void PostgresWriter::aliasSubqueries(Nodes& list)
{
    static const QSet<QString> fromEnds = {"WHERE", "GROUP", "ORDER", "HAVING", "UNION", "MINUS", "EXCEPT", "INTERSECT",
                                           "CONNECT", "START", "SELECT", "ON", "USING", "SET", "VALUES", "FETCH", "LIMIT"};
    bool inFrom = false;
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isWord("FROM") || n.isWord("JOIN")) {
            inFrom = true;
            continue;
        }
        if (n.kind == Node::Kind::Leaf && n.token.kind == Token::Kind::Word && fromEnds.contains(n.token.upper())) {
            inFrom = false;
            continue;
        }
        if (!n.isGroup()) continue;
        aliasSubqueries(n.children);
        const int first = SyntaxTree::nextSignificant(n.children, 0);
        const bool query = first >= 0 && (n.children[first].isWord("SELECT") || n.children[first].isWord("WITH"));
        const int prev = SyntaxTree::prevSignificant(list, i - 1);
        const bool fromItem = prev >= 0 && (list[prev].isWord("FROM") || list[prev].isWord("JOIN") || (inFrom && list[prev].isSymbol(",")));
        if (!query || !fromItem) continue;
        const int next = SyntaxTree::nextSignificant(list, i + 1);
        const bool named = next >= 0
            && (list[next].isWord("AS") || list[next].isKind(Token::Kind::Quoted)
                || (list[next].isKind(Token::Kind::Word) && !fromEnds.contains(list[next].token.upper())
                    && !list[next].isWord("LEFT") && !list[next].isWord("RIGHT") && !list[next].isWord("INNER")
                    && !list[next].isWord("FULL") && !list[next].isWord("CROSS") && !list[next].isWord("JOIN")
                    && !list[next].isWord("NATURAL")));
        if (named) continue;
        list.insert(list.begin() + i + 1, {Node::space(), Node::word(QStringLiteral("ORA_FROM_%1").arg(++subqueries_))});
    }
}

void PostgresWriter::mapTemporarySchema(Nodes& list) const
{
    for (Node& n : list) {
        if (n.isGroup()) mapTemporarySchema(n.children);
        else if (n.kind == Node::Kind::Name && n.parts.size() == 2
                 && n.parts.first().compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            n.parts.first() = QStringLiteral("pg_temp");
    }
}

void PostgresWriter::rewriteFunctions(Nodes& list) const
{
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (n.isGroup()) rewriteFunctions(n.children);
        else if (n.isKind(Token::Kind::String) && n.token.text == QLatin1String("''"))
            n = Node::word(QStringLiteral("NULL"));  // Oracle's empty text is null
        else if (n.isKind(Token::Kind::String))
            readLiteralAsNumber(list, i);
        else if (n.isKind(Token::Kind::Quoted))
            foldQuoted(n);
        else if (n.kind == Node::Kind::Name)
            foldQuotedParts(n);
        else if (n.isKind(Token::Kind::Word))
            writeWord(list, i);
    }
}

// Text in arithmetic ('12,5' + 1) is read as a number, by the session's decimal character.
void PostgresWriter::readLiteralAsNumber(Nodes& list, int at)
{
    const int before = SyntaxTree::prevSignificant(list, at - 1);
    const int after = SyntaxTree::nextSignificant(list, at + 1);
    const auto arithmetic = [&](int k) {
        return k >= 0 && (list[k].isSymbol("+") || list[k].isSymbol("-") || list[k].isSymbol("*") || list[k].isSymbol("/"));
    };
    if (arithmetic(before) || arithmetic(after)) list[at] = SyntaxTree::call(QStringLiteral("pg_temp.ora_to_number"), {list[at]});
}

// A word: a pseudo-column or a call.
void PostgresWriter::writeWord(Nodes& list, int at) const
{
    Node& n = list[at];
    const QString word = n.token.upper();
    const int next = SyntaxTree::nextSignificant(list, at + 1);
    const bool hasArguments = next >= 0 && list[next].isGroup();
    if (!hasArguments && (word == "SYSDATE" || word == "CURRENT_DATE" || word == "SYSTIMESTAMP"))
        n = Node::group(parsed(QStringLiteral("LOCALTIMESTAMP(0)")));
    else if (!hasArguments && word == "USER")
        n = Node::group(parsed(QStringLiteral("CURRENT_SETTING('erp.user')")));
    else if (hasArguments)
        writeCall(list, at, next);
}

// A call as the catalogue says PostgreSQL writes it: by a rewrite of this writer's, under a name
// of its own (a session function in pg_temp), or as it is (PostgreSQL's or orafce's function).
void PostgresWriter::writeCall(Nodes& list, int at, int group) const
{
    const FunctionCatalog::Writing writing =
        FunctionCatalog::writing(FunctionCatalog::find(list[at].token.upper()), Target::Postgres);
    if (writing.rewrite != FunctionCatalog::Rewrite::None) rewriteCall(writing.rewrite, list, at, group);
    else if (writing.name) list[at].token.text = QLatin1String(writing.name);
}

void PostgresWriter::rewriteCall(FunctionCatalog::Rewrite rewrite, Nodes& list, int at, int group) const
{
    using Rewrite = FunctionCatalog::Rewrite;
    switch (rewrite) {
    case Rewrite::Listagg: rewriteListagg(list, at); break;
    case Rewrite::ToNumber: rewriteToNumber(list, at, group); break;
    case Rewrite::ToChar: rewriteAnyToChar(list, at, group); break;
    case Rewrite::Extreme: rewriteExtreme(list, at, group); break;
    case Rewrite::Replace: rewriteReplace(list, at, group); break;
    case Rewrite::Cast: rewriteCast(list[group].children); break;
    case Rewrite::ToDate: rewriteToDate(list, at, group); break;
    case Rewrite::DateUnit: checkDateUnit(list[group].children); break;
    case Rewrite::Decode:
        rewriteDecode(list, at, group);
        rewriteFunctions(list[at].children);  // the CASE took the arguments' place
        break;
    case Rewrite::TypedNvl: rewriteNvl(list, at, group); break;
    case Rewrite::None: break;
    case Rewrite::TextDate:
    case Rewrite::Extract:
    case Rewrite::Trim:
    case Rewrite::DecimalTotal:
        FunctionCatalog::notThisWriters(list[at].token.upper(), Target::Postgres);
    }
}

// TO_CHAR of a date by its format, of anything else as a number or text.
void PostgresWriter::rewriteAnyToChar(Nodes& list, int at, int group) const
{
    const std::vector<Nodes> args = SyntaxTree::splitCommas(list[group].children);
    if (!args.empty() && types_.isDate(args.front())) rewriteDateChar(list, at, group);
    else rewriteToChar(list, at, group);
}

// COALESCE finds one type for text of several kinds (varchar, text) and for numbers of several
// kinds, where orafce's NVL wants one and the same.
void PostgresWriter::rewriteNvl(Nodes& list, int at, int group) const
{
    if (list[at].isWord("NVL") && SyntaxTree::splitCommas(list[group].children).size() == 2)
        list[at].token.text = QStringLiteral("COALESCE");
    typeRoutineArguments(list[group].children);
}


// TO_NUMBER(x): text by the session's decimal character, a number as it is, a value of a type
// known only when it runs by that type; TO_NUMBER(x, format) by the format's elements.
void PostgresWriter::rewriteToNumber(Nodes& list, int at, int group) const
{
    rewriteFunctions(list[group].children);
    const std::vector<Nodes> args = argumentsOf(list[group].children);
    const Nodes& value = args.front();
    Node replacement;
    if (args.size() >= 2)
        replacement = SyntaxTree::call(QStringLiteral("pg_temp.ora_to_number"),
                                               joined({{cast(value, "TEXT")}, {cast(args[1], "TEXT")}}));
    else if (isNullWord(value))
        replacement = cast(value, "NUMERIC");
    else if (const Type type = types_.literalOrColumnType(value); isTextLiteral(value) || type == Type::Text)
        replacement = SyntaxTree::call(QStringLiteral("pg_temp.ora_to_number"), {cast(value, "TEXT")});
    else if (type == Type::Number)
        replacement = Node::group(value);
    else
        replacement = SyntaxTree::call(QStringLiteral("pg_temp.ora_number_of"), value);
    list[at] = std::move(replacement);
    blank(list, at + 1, group);
}

// TO_CHAR of a number: Oracle's text of it, or its format model read as Oracle reads it. Dates
// go to orafce's TO_CHAR as they are.
void PostgresWriter::rewriteToChar(Nodes& list, int at, int group) const
{
    rewriteFunctions(list[group].children);
    const std::vector<Nodes> args = argumentsOf(list[group].children);
    if (types_.isDate(args.front())) return;
    // A literal number model (digits, separators, currency, signs, X, RN) asks for a number
    // whatever the value's type, which may show only when the statement runs.
    static const QRegularExpression numberModel(QStringLiteral("^'(FM)?S?[90DGL$.,]*[90X][90DGL$.,X]*(MI|S)?'$|^'(FM)?RN'$"),
                                                QRegularExpression::CaseInsensitiveOption);
    const bool number = types_.literalOrColumnType(args.front()) == Type::Number;
    const bool numberFormat = args.size() == 2 && args[1].size() == 1 && args[1].front().isKind(Token::Kind::String)
        && numberModel.match(args[1].front().token.text).hasMatch();
    if (!number && !numberFormat) return;
    Node value = cast(args.front(), "NUMERIC");
    if (!number)
        value = isTextLiteral(args.front()) || types_.literalOrColumnType(args.front()) == Type::Text
            ? SyntaxTree::call(QStringLiteral("pg_temp.ora_to_number"), {cast(args.front(), "TEXT")})
            : SyntaxTree::call(QStringLiteral("pg_temp.ora_number_of"), args.front());
    // Digits, points, commas and signs only: PostgreSQL's TO_CHAR writes them as Oracle does.
    static const QRegularExpression plainModel(QStringLiteral("^'(FM)?S?[90.,]+(MI|S)?'$"), QRegularExpression::CaseInsensitiveOption);
    const bool plain = args.size() == 2 && args[1].size() == 1 && args[1].front().isKind(Token::Kind::String)
        && plainModel.match(args[1].front().token.text).hasMatch();
    Node replacement = args.size() == 1
        ? SyntaxTree::call(QStringLiteral("pg_temp.ora_number_text"), {value})
        : SyntaxTree::call(plain ? QStringLiteral("pg_catalog.to_char") : QStringLiteral("pg_temp.ora_to_char"),
                                   joined({{value}, {cast(args[1], "TEXT")}}));
    list[at] = std::move(replacement);
    blank(list, at + 1, group);
}

// GREATEST and LEAST as Oracle: the first argument's type decides how the others compare (text
// after a text, a number after a number) and any null makes the result null, where PostgreSQL
// finds one common type and leaves nulls out.
void PostgresWriter::rewriteExtreme(Nodes& list, int at, int group) const
{
    rewriteFunctions(list[group].children);
    std::vector<Nodes> args = argumentsOf(list[group].children);
    const QString name = list[at].token.upper();
    if (std::any_of(args.begin(), args.end(), isNullWord)) {
        list[at] = Node::word(QStringLiteral("NULL"));
        blank(list, at + 1, group);
        return;
    }
    const Type first = types_.literalOrColumnType(args.front());
    for (size_t k = 1; k < args.size(); ++k) {
        const Type type = types_.literalOrColumnType(args[k]);
        if (first == Type::Text && type != Type::Text)
            args[k] = {SyntaxTree::call(QStringLiteral("pg_temp.ora_text"),
                                                isLiteralOrParameter(args[k]) ? Nodes{cast(args[k], "TEXT")} : args[k])};
        else if (first == Type::Number && (type == Type::Text || isTextLiteral(args[k])))
            args[k] = {SyntaxTree::call(QStringLiteral("pg_temp.ora_to_number"), {cast(args[k], "TEXT")})};
        else if (first == Type::Number && isLiteralOrParameter(args[k]))  // a bound value, by the type it is bound as
            args[k] = {SyntaxTree::call(QStringLiteral("pg_temp.ora_number_of"), args[k])};
    }
    Node extreme = SyntaxTree::call(name, joined(args));
    QStringList nullable;
    for (const Nodes& a : args)
        if (!isLiteral(a)) nullable << QStringLiteral("(%1) IS NULL").arg(SyntaxTree::render(a));
    if (nullable.isEmpty()) {
        list[at] = std::move(extreme);
    } else {
        Nodes choice = parsed(QStringLiteral("CASE WHEN %1 THEN NULL ELSE ").arg(nullable.join(QStringLiteral(" OR "))));
        choice.insert(choice.end(), {extreme, Node::space(), Node::word(QStringLiteral("END"))});
        list[at] = Node::group(std::move(choice));
    }
    blank(list, at + 1, group);
}

// REPLACE(s, search [, by]): a null search leaves s as it is and a null (or missing) replacement
// removes the matches, as in Oracle; PostgreSQL's REPLACE gives null for either.
void PostgresWriter::rewriteReplace(Nodes& list, int at, int group) const
{
    rewriteFunctions(list[group].children);
    const std::vector<Nodes> args = argumentsOf(list[group].children);
    if (args.size() < 2) throw error::OracleError::make(938, error::Kind::Failed, QStringLiteral("not enough arguments for function"), QStringLiteral("REPLACE"));
    const Nodes by = args.size() > 2 ? args[2] : Nodes{Node::word(QStringLiteral("NULL"))};
    const Node replacement = SyntaxTree::call(QStringLiteral("COALESCE"), joined({by, {emptyText()}}));
    const Node replaced = SyntaxTree::call(QStringLiteral("REPLACE"), joined({args[0], args[1], {replacement}}));
    const Node kept = SyntaxTree::call(QStringLiteral("COALESCE"), joined({{replaced}, args[0]}));
    list[at] = SyntaxTree::call(QStringLiteral("NULLIF"), joined({{kept}, {emptyText()}}));
    blank(list, at + 1, group);
}

// LISTAGG(x, sep) WITHIN GROUP (ORDER BY k) → LISTAGG(x, sep ORDER BY k): orafce's LISTAGG is a
// plain aggregate, ordered inside its arguments.
void PostgresWriter::rewriteListagg(Nodes& list, int at) const
{
    const int args = SyntaxTree::nextSignificant(list, at + 1);
    const int within = SyntaxTree::nextSignificant(list, args + 1);
    if (within < 0 || !list[within].isWord("WITHIN")) return;
    const int group = SyntaxTree::nextSignificant(list, within + 1);
    const int order = group < 0 ? -1 : SyntaxTree::nextSignificant(list, group + 1);
    if (group < 0 || !list[group].isWord("GROUP") || order < 0 || !list[order].isGroup())
        throw error::OracleError::make(30491, error::Kind::Failed, QStringLiteral("missing ORDER BY clause"), QStringLiteral("WITHIN GROUP of LISTAGG"));
    Nodes keys = list[order].children;
    const int orderWord = SyntaxTree::nextSignificant(keys, 0);
    if (orderWord < 0 || !keys[orderWord].isWord("ORDER"))
        throw error::OracleError::make(30491, error::Kind::Failed, QStringLiteral("missing ORDER BY clause"), QStringLiteral("WITHIN GROUP of LISTAGG"));
    rewriteFunctions(keys);
    Nodes& arguments = list[args].children;
    if (SyntaxTree::splitCommas(arguments).size() == 1)  // Oracle's separator defaults to none
        arguments.insert(arguments.end(), {Node::symbol(QStringLiteral(",")), Node::space(), emptyText()});
    arguments.push_back(Node::space());
    arguments.insert(arguments.end(), keys.begin(), keys.end());
    blank(list, args + 1, order);
}

// NVL(x, y) with a routine (VARCHAR2) or a bound value (of no type yet) on one side: orafce's NVL
// wants both sides of one type, so they take the other side's type, as Oracle converts.
void PostgresWriter::typeRoutineArguments(Nodes& arguments) const
{
    std::vector<Nodes> args = SyntaxTree::splitCommas(arguments);
    const auto isRoutine = [](const Nodes& t) {
        return t.size() == 2 && t.front().isKind(Token::Kind::Word) && t.front().token.text.startsWith(QLatin1String("pg_temp."));
    };
    const auto isParameter = [](const Nodes& t) { return t.size() == 1 && t.front().isKind(Token::Kind::Parameter); };
    Type typed = Type::Unknown;
    for (const Nodes& a : args) {
        const Nodes t = SyntaxTree::trimmed(a);
        if (isRoutine(t) || isParameter(t)) continue;
        Type type = types_.typeOf(t);
        if (type == Type::Unknown && t.size() == 1 && t.front().isKind(Token::Kind::Number)) type = Type::Number;
        if (type == Type::Unknown && t.size() == 1 && t.front().isKind(Token::Kind::String)) type = Type::Text;
        if (type != Type::Unknown && type != Type::Blob) typed = type;
    }
    if (typed == Type::Unknown) return;
    const char* target = typed == Type::Number ? "NUMERIC" : typed == Type::Date ? "TIMESTAMP(0)" : "TEXT";
    bool changed = false;
    for (Nodes& a : args) {
        const Nodes t = SyntaxTree::trimmed(a);
        if (!isRoutine(t) && !isParameter(t)) continue;
        a = {cast(t, target)};
        changed = true;
    }
    if (changed) arguments = SyntaxTree::joinCommas(args);
}






// COUNT(DISTINCT x) OVER (PARTITION BY p), which PostgreSQL does not take, as the ranks of x
// from both ends of the partition: their sum less one counts the distinct values, less one more
// when a null is among them (COUNT leaves nulls out).
void PostgresWriter::rewriteDistinctWindows(Nodes& list) const
{
    for (Node& n : list)
        if (n.isGroup()) rewriteDistinctWindows(n.children);
    for (int i = 0; i < int(list.size()); ++i) {
        if (!list[i].isKind(Token::Kind::Word)) continue;
        const int group = SyntaxTree::nextSignificant(list, i + 1);
        if (group < 0 || !list[group].isGroup()) continue;
        const Nodes& inner = list[group].children;
        const int distinct = SyntaxTree::nextSignificant(inner, 0);
        const int over = SyntaxTree::nextSignificant(list, group + 1);
        if (distinct < 0 || !inner[distinct].isWord("DISTINCT") || over < 0 || !list[over].isWord("OVER")) continue;
        const int window = SyntaxTree::nextSignificant(list, over + 1);
        if (!list[i].isWord("COUNT") || window < 0 || !list[window].isGroup())
            throw error::OracleError::make(30487, error::Kind::Unsupported,
                                           QStringLiteral("%1(DISTINCT ...) OVER (...) is not supported here")
                                               .arg(list[i].token.upper()));
        for (const Node& n : list[window].children)
            if (n.isWord("ORDER") || n.isWord("ROWS") || n.isWord("RANGE"))
                throw error::OracleError::make(30487, error::Kind::Failed, QStringLiteral("ORDER BY not allowed here"),
                                           QStringLiteral("COUNT(DISTINCT ...) OVER takes only PARTITION BY"));
        const QString x = SyntaxTree::render(Nodes(inner.begin() + distinct + 1, inner.end())).trimmed();
        if (x.isEmpty()) throw error::OracleError::make(936, error::Kind::Failed, QStringLiteral("missing expression"), QStringLiteral("COUNT(DISTINCT)"));
        const QString p = SyntaxTree::render(list[window].children);
        Node replacement = Node::group(parsed(
            QStringLiteral("DENSE_RANK() OVER (%2 ORDER BY (%1)) + DENSE_RANK() OVER (%2 ORDER BY (%1) DESC) - 1"
                           " - MAX(CASE WHEN (%1) IS NULL THEN 1 ELSE 0 END) OVER (%2)")
                .arg(x, p)));
        blank(list, i, window);
        list[i] = std::move(replacement);
        i = window;
    }
}

// DECODE(e, k1, r1, ..., [d]) → CASE WHEN e IS NOT DISTINCT FROM k1 THEN r1 ... [ELSE d] END: a
// null matches a null, as in Oracle, and each key converts to the expression's type (orafce's
// DECODE wants the same type for all keys).
void PostgresWriter::rewriteDecode(Nodes& list, int at, int group) const
{
    const std::vector<Nodes> args = SyntaxTree::splitCommas(list[group].children);
    if (args.size() < 3)
        throw error::OracleError::make(938, error::Kind::Failed, QStringLiteral("not enough arguments for function"), QStringLiteral("DECODE"));
    // The result takes the first result's type, as in Oracle: a bound value among the others is
    // read as that type. The expression and the search values compare in the first search
    // value's type: as text after a text (DECODE(1, '01', ...) does not match), as numbers after a
    // number.
    const Type resultType = types_.typeOf(SyntaxTree::trimmed(args[2]));
    const Type searchType = types_.literalOrColumnType(args[1]);
    const Nodes subject = inSearchType(args[0], searchType);
    Nodes out{Node::word(QStringLiteral("CASE"))};
    size_t k = 1;
    for (; k + 1 < args.size(); k += 2) {
        appendWords(out, {"WHEN"});
        out.push_back(Node::group(subject));
        appendWords(out, {"IS", "NOT", "DISTINCT", "FROM"});
        out.push_back(Node::group(inSearchType(args[k], searchType)));
        appendWords(out, {"THEN"});
        const Nodes result = typedResult(args[k + 1], resultType);
        out.insert(out.end(), result.begin(), result.end());
    }
    if (k < args.size()) {
        appendWords(out, {"ELSE"});
        const Nodes result = typedResult(args[k], resultType);
        out.insert(out.end(), result.begin(), result.end());
    }
    out.insert(out.end(), {Node::space(), Node::word(QStringLiteral("END"))});
    list[at] = Node::group(std::move(out));
    blank(list, at + 1, group);
}

// A result of DECODE: a bound value is read as the first result's type.
Nodes PostgresWriter::typedResult(const Nodes& result, SchemaCatalog::Type type)
{
    const Nodes t = SyntaxTree::trimmed(result);
    const bool parameter = t.size() == 1 && t.front().isKind(Token::Kind::Parameter);
    if (!parameter || (type != Type::Number && type != Type::Date)) return t;
    return {cast(t, type == Type::Number ? "NUMERIC" : "TIMESTAMP(0)")};
}

// DECODE's expression or a search value, in the first search value's type.
Nodes PostgresWriter::inSearchType(const Nodes& operand, SchemaCatalog::Type searchType) const
{
    const Nodes t = SyntaxTree::trimmed(operand);
    if (isNullWord(t)) return t;
    const Type type = types_.literalOrColumnType(t);
    if (searchType == Type::Text && type != Type::Text)
        return {SyntaxTree::call(QStringLiteral("pg_temp.ora_text"), isLiteralOrParameter(t) ? Nodes{cast(t, "TEXT")} : t)};
    if (searchType == Type::Number && type == Type::Text)
        return {SyntaxTree::call(QStringLiteral("pg_temp.ora_to_number"), {cast(t, "TEXT")})};
    return t;
}

// CAST(x AS NUMBER(p,s) | VARCHAR2(n) | DATE) in PostgreSQL's names for the same types.
void PostgresWriter::rewriteCast(Nodes& group) const
{
    int as = -1;
    for (int k = 0; k < int(group.size()); ++k)
        if (group[k].isWord("AS")) as = k;
    const int type = as < 0 ? -1 : SyntaxTree::nextSignificant(group, as + 1);
    if (type < 0 || !group[type].isKind(Token::Kind::Word)) return;
    const int size = SyntaxTree::nextSignificant(group, type + 1);
    QString declared = group[type].token.upper();
    if (size >= 0 && group[size].isGroup()) declared += u'(' + SyntaxTree::render(group[size].children) + u')';
    group.erase(group.begin() + type, group.end());
    group.push_back(Node::leaf(Token::Kind::Symbol, postgresType(declared)));
}






// The ROWNUM bound as a LIMIT: <= n keeps floor(n) rows, < n one fewer than ceil(n), = 1 one.
void PostgresWriter::rewriteRownumLimit(Nodes& list) const
{
    for (int i = 0; i < int(list.size()); ++i) {
        Node& n = list[i];
        if (!n.isGroup()) continue;
        const int word = SyntaxTree::nextSignificant(n.children, 0);
        if (word < 0 || !n.children[word].isWord("ORA_ROWNUM_LIMIT")) {
            rewriteRownumLimit(n.children);
            continue;
        }
        const int args = SyntaxTree::nextSignificant(n.children, word + 1);
        const std::vector<Nodes> parts = SyntaxTree::splitCommas(n.children[args].children);
        const QString op = SyntaxTree::render(SyntaxTree::trimmed(parts.at(0)));
        const Node bound = cast(SyntaxTree::trimmed(parts.at(1)), "NUMERIC");
        Nodes rows;
        if (op == QLatin1String("'<='")) rows = {SyntaxTree::call(QStringLiteral("FLOOR"), {bound})};
        else if (op == QLatin1String("'<'"))
            rows = {SyntaxTree::call(QStringLiteral("CEIL"), {bound}), Node::symbol(QStringLiteral("-")),
                    Node::leaf(Token::Kind::Number, QStringLiteral("1"))};
        else rows = parsed(QStringLiteral("CASE WHEN %1 = 1 THEN 1 ELSE 0 END").arg(SyntaxTree::render(bound)));
        rows.insert(rows.end(), {Node::symbol(QStringLiteral(",")), Node::leaf(Token::Kind::Number, QStringLiteral("0"))});
        n = cast({SyntaxTree::call(QStringLiteral("GREATEST"), rows)}, "BIGINT");
    }
}

} // namespace data::dialect
