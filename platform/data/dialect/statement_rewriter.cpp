/*
 * Turns one parsed Oracle statement into the statements the engine is to run, choosing a path by
 * its first word. Queries and row changes pass through the Pipeline, then have the values they
 * write wrapped in conversions for typed columns, and are rendered last. CREATE, DROP and ALTER
 * assemble their text here and, for tables, also change the SchemaCatalog, so later statements are
 * rewritten against the new columns. Most steps edit the node list in place and pass indexes into
 * it, so an insertion or erasure before an index makes that index stale. Rendering numbers the
 * bind names and returns them with the text.
 */
#include "platform/data/dialect/statement_rewriter.h"
#include "platform/data/dialect/refusal.h"
#include "platform/data/dialect/sql_quote.h"

#include "platform/error/database_error.h"
#include "platform/error/oracle_error.h"
#include "platform/data/dialect/column_names.h"
#include "platform/data/dialect/name_mapper.h"
#include "platform/data/dialect/pipeline.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/schema_names.h"

#include <QSet>

namespace data::dialect {
namespace {

using Type = SchemaCatalog::Type;

// Sent ahead of each insert into or delete from SYS_TEMP_TABLE, so those find the table even on a
// database that has none yet. IF NOT EXISTS makes the repeats harmless.
const QString kTempTableDdl = QStringLiteral("CREATE TABLE IF NOT EXISTS SYS_TEMP_TABLE(NAME TEXT PRIMARY KEY, DDL TEXT)");

[[noreturn]] void missingTable()
{
    throw error::OracleError::make(903, error::Kind::Failed, QStringLiteral("invalid table name"));
}

// A group or a symbol in the table's place, as in DELETE FROM (SELECT ...), fails this test, and
// fixTarget then raises ORA-00903.
bool isTableReference(const Node& n)
{
    return n.kind == Node::Kind::Name || n.isKind(Token::Kind::Word) || n.isKind(Token::Kind::Quoted);
}

// Blanks do not count: in DELETE FROM T, 0 gives DELETE and 1 gives FROM. The result is negative
// when the statement has too few nodes, so callers test it before indexing.
int significantAt(const Nodes& nodes, int n)  // index of the n-th significant node (0-based)
{
    int i = SyntaxTree::nextSignificant(nodes, 0);
    while (n-- > 0 && i >= 0) i = SyntaxTree::nextSignificant(nodes, i + 1);
    return i;
}

// Takes a negative index, so the result of a failed search can be passed straight in. Groups and
// dotted names give an empty text, which matches no keyword.
QString upperWord(const Nodes& nodes, int i)
{
    return i >= 0 && nodes[i].kind == Node::Kind::Leaf ? nodes[i].token.upper() : QString();
}

// Appends to `out` and shares `names` with the nested calls, so a bind name keeps one number at
// every depth. A = :x AND B IN (:Y, :X) collects x and Y, and the three places get the numbers 1,
// 2 and 1, because names compare without case.
void renderInto(const Nodes& nodes, QString& out, QStringList& names, Target target)
{
    for (const Node& n : nodes) {
        if (n.isGroup()) {
            out += u'(';
            renderInto(n.children, out, names, target);
            // A group whose parenthesis was not closed in the source is written back unclosed, so
            // the engine sees the same error.
            if (n.closed) out += u')';
        } else if (n.isKind(Token::Kind::Parameter)) {
            // The token's text starts with its marker; the name is what follows it.
            const QString name = n.token.text.mid(1);
            qsizetype k = 0;
            while (k < names.size() && names[k].compare(name, Qt::CaseInsensitive) != 0) ++k;
            // A new name is appended at index k, and a known one was found at k, so k + 1 is the
            // right number in both cases. The spelling met first is the one kept.
            if (k == names.size()) names << name;
            // Oracle reads a bound empty text as null (the PostgreSQL backend binds it as null).
            if (target == Target::Postgres) out += QStringLiteral("$%1").arg(k + 1);
            else out += QStringLiteral("NULLIF(?%1,'')").arg(k + 1);
        } else {
            out += SyntaxTree::render(n);
        }
    }
}

// The conversion of a value written into a typed column, as Oracle converts and checks it: text
// by the session's settings, numbers rounded to the column's scale and held to its precision,
// text held to its length (the column named in the error). Empty for a column of no known type.
Nodes columnConversion(const SchemaCatalog::Column& column, const QString& table, Nodes value)
{
    const auto number = [](int n) { return Node::leaf(Token::Kind::Number, QString::number(n)); };
    const auto comma = [] { return Node::symbol(QStringLiteral(",")); };
    // The bare value is the first argument, and the column's limits follow only where the column
    // declares them. A NUMBER(15,2) column gives ORA_IN_NUMBER(value,15,2), a plain NUMBER one
    // ORA_IN_NUMBER(value).
    switch (column.type) {
    case Type::Number:
        // The scale is dereferenced without a test of its own, so a column with a precision above
        // 0 must also carry a scale.
        if (column.precision > 0) value.insert(value.end(), {comma(), number(column.precision), comma(), number(*column.scale)});
        return {SyntaxTree::call(QStringLiteral("ORA_IN_NUMBER"), value)};
    case Type::Date: return {SyntaxTree::call(QStringLiteral("ORA_IN_DATE"), value)};
    case Type::Text:
        // The last argument is the quoted name for the error text, where a __ in the table's name
        // separates two names: table HR__EMP and column NAME give "HR"."EMP"."NAME".
        if (column.length > 0)
            value.insert(value.end(), {comma(), number(column.length), comma(),
                                       Node::leaf(Token::Kind::String, quoteLiteral(QStringLiteral("\"%1\".\"%2\"").arg(QString(table).replace(QStringLiteral("__"), QStringLiteral("\".\"")), column.name)))});
        return {SyntaxTree::call(QStringLiteral("ORA_IN_TEXT"), value)};
    // The empty result tells wrapValue to keep the value as written.
    default: return {};
    }
}

// On PostgreSQL, which converts and checks what a typed column is given itself, and reads
// dates in the session's order: numbers written as text by the session's decimal character, and
// text written as a number. `any`: the value's type is known only when it runs (a column of a
// query's rows), so every value goes through the conversion for its column.
Nodes serverConversion(SchemaCatalog::Type type, const Nodes& value, bool any)
{
    const auto function = [](const char* name, const Nodes& arguments) -> Nodes {
        return {SyntaxTree::call(QLatin1String(name), arguments)};
    };
    // Only a lone literal counts. An expression or a bind value is several nodes or another kind,
    // and without `any` it goes to the server unchanged. The size test relies on wrapValue having
    // cut off the blanks round the value.
    const bool text = value.size() == 1 && value.front().isKind(Token::Kind::String);
    const bool number = value.size() == 1 && value.front().isKind(Token::Kind::Number);
    // With `any` the functions chosen take a value of whatever type the row holds; without it the
    // literal's own kind picks the function. A date outside a query's rows gets no conversion and
    // falls through to the empty result.
    if (type == Type::Number && (any || text)) return function(any ? "pg_temp.ora_number_of" : "pg_temp.ora_to_number", value);
    if (type == Type::Text && (any || number)) return function(any ? "pg_temp.ora_text" : "pg_temp.ora_number_text", value);
    if (type == Type::Date && any) return function("pg_temp.ora_date_of", value);
    return {};
}

// Converts a value written into a typed column as Oracle would (text by the session's settings).
Nodes wrapValue(const SchemaCatalog& catalog, const Nodes& value, const QString& table, const QString& column,
                bool any = false)
{
    // Empty for a table or column the catalog does not know; the value then stays as it is.
    const std::optional<SchemaCatalog::Column> typed = catalog.column(table, column);
    const int first = SyntaxTree::nextSignificant(value, 0);
    if (!typed || first < 0) return value;
    const int last = SyntaxTree::prevSignificant(value, int(value.size()) - 1);
    // Only the part between the first and last significant nodes becomes the call's argument. The
    // size tests in serverConversion need it without blanks.
    const Nodes operand(value.begin() + first, value.begin() + last + 1);
    const Nodes converted = catalog.target() == Target::Postgres ? serverConversion(typed->type, operand, any)
                                                                 : columnConversion(*typed, table, operand);
    if (converted.empty()) return value;
    // What stood before and after the operand goes back round the call. In SET A = 1 WHERE ... the
    // blank before WHERE belongs to the value, and without it the two would run together.
    Nodes out(value.begin(), value.begin() + first);
    out.insert(out.end(), converted.begin(), converted.end());
    out.insert(out.end(), value.begin() + last + 1, value.end());
    return out;
}

// Looks at the first node of the item only and gives an empty name for an empty item. A qualified
// column may come back with its qualifier, which convertUpdate cuts off.
QString columnName(const Nodes& item)
{
    const Nodes t = SyntaxTree::trimmed(item);
    return t.empty() ? QString() : NameMapper::tableName(t.front()).toUpper();
}

// A query that gives more or fewer columns than the insert names is refused as Oracle refuses
// it, before the rows are read by place (SELECT * is left to the engine).
void checkValueCount(const Nodes& nodes, int at, qsizetype columns)
{
    // A query that opens with WITH or a parenthesis is not counted here.
    if (!nodes[at].isWord("SELECT")) return;
    // The search stays on this level, so the FROM of a sub-query in the select list, being inside
    // a group, does not end the list. Without a FROM the list runs to the end of the statement.
    int end = at + 1;
    while (end < int(nodes.size()) && !nodes[end].isWord("FROM")) ++end;
    // Commas inside calls lie in groups and do not split: A, NVL(B, 0) is two items.
    const std::vector<Nodes> items = SyntaxTree::splitCommas(Nodes(nodes.begin() + at + 1, nodes.begin() + end));
    // Any * on the list's own level, bare or as T.*, ends the check, since the number of columns
    // cannot be read from the text. The one in COUNT(*) is inside a group and does not.
    for (const Nodes& item : items)
        for (const Node& n : item)
            if (n.isSymbol("*") || (n.kind == Node::Kind::Name && n.parts.last() == QLatin1String("*"))) return;
    if (qsizetype(items.size()) < columns) throw error::OracleError::make(947, error::Kind::Failed, QStringLiteral("not enough values"));
    if (qsizetype(items.size()) > columns) throw error::OracleError::make(913, error::Kind::Failed, QStringLiteral("too many values"));
}

// INSERT INTO t [(columns)] query: the query's values convert into the typed columns as VALUES
// do, through a named sub-query whose columns are read by place.
void convertInsertSelect(const SchemaCatalog& catalog, Nodes& nodes, int at, const QString& table, const QStringList& columns)
{
    // No columns means the insert names none and the catalog knows none for the table; the query
    // then stays as written.
    if (columns.isEmpty()) return;
    checkValueCount(nodes, at, columns.size());
    std::vector<Nodes> values;
    bool converts = false;
    for (qsizetype k = 0; k < columns.size(); ++k) {
        // ORA_C1, ORA_C2 and so on stand for the query's columns by position. The names made below
        // for the sub-query's column list must follow the same pattern.
        const Nodes source{Node::word(QStringLiteral("ORA_C%1").arg(k + 1))};
        values.push_back(wrapValue(catalog, source, table, columns[k], true));
        // wrapValue hands an unconverted column back as the same single word, so any other shape
        // means a conversion was added.
        converts = converts || values.back().size() != 1 || values.back().front().isGroup();
    }
    // When no column needs converting, the query keeps its form and gets no sub-query round it.
    if (!converts) return;
    QStringList names;
    for (qsizetype k = 0; k < columns.size(); ++k) names << QStringLiteral("ORA_C%1").arg(k + 1);
    Nodes query(nodes.begin() + at, nodes.end());
    query.push_back(Node::leaf(Token::Kind::Space, QStringLiteral("\n")));  // ends a closing -- comment
    Nodes rebuilt(nodes.begin(), nodes.begin() + at);
    // For columns A and B where only A converts, the result is INSERT INTO T (A, B) WITH
    // ORA_SOURCE(ORA_C1, ORA_C2) AS (query) SELECT conversion of ORA_C1, ORA_C2 FROM ORA_SOURCE.
    // The column list is one word node holding the joined names.
    rebuilt.insert(rebuilt.end(), {Node::word(QStringLiteral("WITH")), Node::space(),
                                   Node::word(QStringLiteral("ORA_SOURCE")), Node::group({Node::word(names.join(QStringLiteral(", ")))}),
                                   Node::space(), Node::word(QStringLiteral("AS")), Node::space(),
                                   Node::group(query), Node::space(),
                                   Node::word(QStringLiteral("SELECT")), Node::space()});
    const Nodes list = SyntaxTree::joinCommas(values);
    rebuilt.insert(rebuilt.end(), list.begin(), list.end());
    rebuilt.insert(rebuilt.end(), {Node::space(), Node::word(QStringLiteral("FROM")), Node::space(),
                                   Node::word(QStringLiteral("ORA_SOURCE"))});
    nodes = rebuilt;
}

// Pairs each value with its column by position and converts it with wrapValue. Runs on nodes the
// Pipeline has already rewritten.
void convertInsert(const SchemaCatalog& catalog, Nodes& nodes)
{
    const int into = significantAt(nodes, 1);
    const int tableAt = SyntaxTree::nextSignificant(nodes, into + 1);
    // INSERT ALL and INSERT FIRST have another word in this place and are left as they are.
    if (!upperWord(nodes, into).startsWith(QLatin1String("INTO")) || tableAt < 0) return;
    const QString table = NameMapper::tableName(nodes[tableAt]);
    int at = SyntaxTree::nextSignificant(nodes, tableAt + 1);
    QStringList columns;
    if (at >= 0 && nodes[at].isGroup()) {
        for (const Nodes& c : SyntaxTree::splitCommas(nodes[at].children)) columns << columnName(c);
        at = SyntaxTree::nextSignificant(nodes, at + 1);
    } else {
        // Without a column list the values follow the catalog's column order, so that order must
        // be the table's own. A table without known columns gives an empty list and nothing is
        // converted.
        for (const SchemaCatalog::Column& c : catalog.columns(table)) columns << c.name;
    }
    if (at >= 0 && !nodes[at].isWord("VALUES")) return convertInsertSelect(catalog, nodes, at, table, columns);
    if (at < 0) return;
    // Handles each parenthesised row after VALUES, so VALUES (1, 'a'), (2, 'b') has both rows
    // converted.
    for (int i = at + 1; i < int(nodes.size()); ++i) {
        if (!nodes[i].isGroup()) continue;
        std::vector<Nodes> values = SyntaxTree::splitCommas(nodes[i].children);
        // Stops at the shorter of the two lists. Surplus values stay in the row unconverted, which
        // leaves a wrong count for the engine to report.
        for (size_t k = 0; k < values.size() && k < size_t(columns.size()); ++k)
            values[k] = wrapValue(catalog, values[k], table, columns[k]);
        nodes[i].children = SyntaxTree::joinCommas(values);
    }
}

// UPDATE t [alias] SET c = v, ... and DELETE [FROM] t [alias]: SQLite wants FROM and AS.
int fixTarget(Nodes& nodes, bool isDelete)
{
    int tableAt = significantAt(nodes, 1);
    if (tableAt < 0) missingTable();
    if (isDelete && !nodes[tableAt].isWord("FROM")) {
        // Two nodes go in before the table, so its index moves by two: in DELETE T it goes from 2
        // to 4.
        nodes.insert(nodes.begin() + tableAt, {Node::word(QStringLiteral("FROM")), Node::space()});
        tableAt += 2;
    } else if (isDelete) {
        tableAt = SyntaxTree::nextSignificant(nodes, tableAt + 1);
    }
    if (tableAt < 0 || !isTableReference(nodes[tableAt])) missingTable();
    // A word after the table that is not in the set is taken for its alias: UPDATE EMP E SET
    // becomes UPDATE EMP AS E SET. A clause word missing from the set would be taken for an alias
    // too.
    const int alias = SyntaxTree::nextSignificant(nodes, tableAt + 1);
    static const QSet<QString> notAlias = {"WHERE", "SET", "AS", "RETURNING"};
    if (alias >= 0 && nodes[alias].isKind(Token::Kind::Word) && !notAlias.contains(nodes[alias].token.upper()))
        nodes.insert(nodes.begin() + alias, {Node::word(QStringLiteral("AS")), Node::space()});
    // Still right after the alias step, because AS goes in behind the table.
    return tableAt;
}

// Splits the SET list into assignments, converts each right-hand side for its column and puts the
// list back in place. `tableAt` must come from fixTarget, which may have moved the table.
void convertUpdate(const SchemaCatalog& catalog, Nodes& nodes, int tableAt)
{
    const QString table = NameMapper::tableName(nodes[tableAt]);
    int set = tableAt;
    while (set < int(nodes.size()) && !nodes[set].isWord("SET")) ++set;
    // Stops at a WHERE or RETURNING on this level; a sub-query's WHERE is inside its group.
    int end = set + 1;
    while (end < int(nodes.size()) && !nodes[end].isWord("WHERE") && !nodes[end].isWord("RETURNING")) ++end;
    // Must come before the ranges below are built: without a SET, `end` is already one past the
    // end of the nodes.
    if (set >= int(nodes.size())) return;
    std::vector<Nodes> assignments = SyntaxTree::splitCommas(Nodes(nodes.begin() + set + 1, nodes.begin() + end));
    for (Nodes& a : assignments) {
        // The first = separates target from value. Later ones belong to the value, as in a
        // comparison inside a CASE.
        auto eq = std::find_if(a.begin(), a.end(), [](const Node& n) { return n.isSymbol("="); });
        if (eq == a.end()) continue;
        // Read before the loop below shortens E.NAME to NAME in the nodes; wrapValue gets the part
        // after the last dot.
        const QString column = columnName(Nodes(a.begin(), eq));
        for (auto target = a.begin(); target != eq; ++target)  // SQLite takes no alias in SET
            if (target->kind == Node::Kind::Name) *target = Node::word(target->parts.last());
        // The converted value is a separate copy, so erasing the old nodes after the = cannot
        // affect it.
        Nodes value = wrapValue(catalog, Nodes(eq + 1, a.end()), table, column.section(u'.', -1));
        a.erase(eq + 1, a.end());
        a.insert(a.end(), value.begin(), value.end());
    }
    Nodes rebuilt = SyntaxTree::joinCommas(assignments);
    nodes.erase(nodes.begin() + set + 1, nodes.begin() + end);
    nodes.insert(nodes.begin() + set + 1, rebuilt.begin(), rebuilt.end());
}

// Takes its own copy of the nodes and handles queries, row changes and every verb that `rewrite`
// gives no path of its own. The column names are read before the Pipeline alters the statement and
// applied after it. Value conversions come last, so the calls they add do not go through the
// Pipeline.
QList<Statement> rewriteDml(SchemaCatalog& catalog, Nodes nodes)
{
    const ColumnNames names = ColumnNames::read(nodes);
    Pipeline(catalog).rewrite(nodes);
    names.apply(nodes);
    const QString verb = upperWord(nodes, significantAt(nodes, 0));
    if (verb == "DELETE") fixTarget(nodes, true);
    else if (verb == "UPDATE") convertUpdate(catalog, nodes, fixTarget(nodes, false));
    else if (verb == "INSERT") convertInsert(catalog, nodes);
    return {StatementRewriter::render(nodes, catalog.target())};
}

// Joins the type's word and its size into one text, without the blanks between them: VARCHAR2 (60
// CHAR) gives VARCHAR2(60). Trimming removes the blank left behind by the dropped word.
QString declaredType(const Nodes& item, int typeAt)
{
    QString type = SyntaxTree::render(item[typeAt]);
    const int size = SyntaxTree::nextSignificant(item, typeAt + 1);
    if (size >= 0 && item[size].isGroup()) {
        Nodes inside;
        for (const Node& n : item[size].children)  // VARCHAR2(60 BYTE) → VARCHAR2(60)
            if (!n.isWord("BYTE") && !n.isWord("CHAR")) inside.push_back(n);
        type += u'(' + SyntaxTree::render(SyntaxTree::trimmed(inside)) + u')';
    }
    return type;
}

// Column definitions: types kept as declared (the catalog reads them back), CHAR/BYTE length
// semantics dropped; returns the catalog's view of the columns.
std::vector<SchemaCatalog::Column> rewriteColumns(Nodes& columns, const Writer& writer)
{
    static const QSet<QString> constraints = {"CONSTRAINT", "PRIMARY", "UNIQUE", "FOREIGN", "CHECK"};
    std::vector<SchemaCatalog::Column> out;
    std::vector<Nodes> items = SyntaxTree::splitCommas(columns);
    for (Nodes& item : items) {
        const int nameAt = SyntaxTree::nextSignificant(item, 0);
        // A table constraint such as PRIMARY KEY (ID) is no column: it stays in the list as
        // written and does not reach the catalog.
        if (nameAt < 0 || constraints.contains(upperWord(item, nameAt))) continue;
        const int typeAt = SyntaxTree::nextSignificant(item, nameAt + 1);
        if (typeAt < 0) continue;
        const QString declared = declaredType(item, typeAt);
        // The catalog gets the type as declared, while the statement gets what the writer makes of
        // it, so value conversion still knows the Oracle precision and length.
        out.push_back(SchemaCatalog::columnOfDeclaration(NameMapper::tableName(item[nameAt]), declared));
        const QString type = writer.columnType(declared);
        int rest = typeAt + 1;
        const int size = SyntaxTree::nextSignificant(item, typeAt + 1);
        // The size is already part of the type's text, so its group is skipped; otherwise it would
        // be written twice.
        if (size >= 0 && item[size].isGroup()) rest = size + 1;
        Nodes rebuilt(item.begin(), item.begin() + typeAt);
        rebuilt.push_back(Node::leaf(Token::Kind::Symbol, type));
        rebuilt.insert(rebuilt.end(), item.begin() + rest, item.end());
        item = rebuilt;
    }
    columns = SyntaxTree::joinCommas(items);
    return out;
}

// The new statement is put together from the name and the column group alone, so clauses after the
// group, such as storage settings, do not reach the engine. Names are mapped before anything is
// rendered or given to the catalog, so both hold the same name.
QList<Statement> createTable(SchemaCatalog& catalog, Nodes& nodes, int tableWord, bool temporary)
{
    const int nameAt = SyntaxTree::nextSignificant(nodes, tableWord + 1);
    const int groupAt = SyntaxTree::nextSignificant(nodes, nameAt + 1);
    if (nameAt < 0 || groupAt < 0 || !nodes[groupAt].isGroup()) Refusal::notSupported(QStringLiteral("CREATE TABLE without columns"));
    Refusal::refuseUnsupported(nodes);
    Pipeline pipeline(catalog);
    pipeline.mapNames(nodes);
    pipeline.writer().writeExpressions(nodes[groupAt].children);
    const std::vector<SchemaCatalog::Column> columns = rewriteColumns(nodes[groupAt].children, pipeline.writer());
    const QString name = SyntaxTree::render(nodes[nameAt]);
    // arg() with several texts fills its markers in one pass, so a default value holding %1 is not
    // mistaken for a marker.
    const QString ddl = QStringLiteral("CREATE %1TABLE %2%3 %4")
                            .arg(temporary ? QStringLiteral("TEMP ") : QString(),
                                 temporary ? QStringLiteral("IF NOT EXISTS ") : QString(), name,
                                 SyntaxTree::render(nodes[groupAt]));
    // The catalog learns the table while the statement is being rewritten, so statements rewritten
    // later find its columns.
    catalog.setTable(NameMapper::tableName(nodes[nameAt]), columns);
    if (!temporary) return {Statement{ddl, {}}};
    // Kept in the file so every connection creates its own copy (rows stay per connection).
    const QString keep = catalog.target() == Target::Postgres
        ? QStringLiteral("INSERT INTO SYS_TEMP_TABLE(NAME, DDL) VALUES (%1, %2) ON CONFLICT (NAME) DO UPDATE SET DDL = EXCLUDED.DDL")
        : QStringLiteral("INSERT OR REPLACE INTO SYS_TEMP_TABLE(NAME, DDL) VALUES (%1, %2)");
    // The order matters: the record's table must exist before the row is written, and the last
    // statement creates the temporary table on the current connection. The DDL is stored as a
    // quoted literal because it may contain quotes itself.
    return {Statement{kTempTableDdl, {}},
            Statement{keep
                          .arg(quoteLiteral(NameMapper::tableName(nodes[nameAt])), quoteLiteral(ddl)), {}},
            Statement{ddl, {}}};
}

QList<Statement> createIndex(SchemaCatalog& catalog, Nodes& nodes, int indexWord)
{
    Refusal::refuseUnsupported(nodes);
    Pipeline pipeline(catalog, Writer::Context::CreateIndex);
    pipeline.mapNames(nodes);
    pipeline.writer().writeExpressions(nodes);
    // The first group after INDEX is the column list: in INDEX I ON T (A, B) TABLESPACE X it is
    // (A, B), and what follows it is cut.
    int groupAt = indexWord;
    while (groupAt < int(nodes.size()) && !nodes[groupAt].isGroup()) ++groupAt;
    if (groupAt >= int(nodes.size())) Refusal::notSupported(QStringLiteral("CREATE INDEX without columns"));
    nodes.erase(nodes.begin() + groupAt + 1, nodes.end());  // TABLESPACE and storage clauses
    return {StatementRewriter::render(nodes, catalog.target())};
}

// Rewrites the query and the name apart, as only the query needs the View context; the name just
// goes through name mapping.
QList<Statement> createView(SchemaCatalog& catalog, Nodes& nodes, int viewWord)
{
    const int nameAt = SyntaxTree::nextSignificant(nodes, viewWord + 1);
    if (nameAt < 0) Refusal::notSupported(QStringLiteral("CREATE VIEW without AS"));
    // The first AS on this level opens the query. Column aliases come later, and a column list
    // before it is a group.
    int as = nameAt;
    while (as < int(nodes.size()) && !nodes[as].isWord("AS")) ++as;
    if (as >= int(nodes.size())) Refusal::notSupported(QStringLiteral("CREATE VIEW without AS"));
    Nodes query(nodes.begin() + as + 1, nodes.end());
    Pipeline(catalog, Writer::Context::View).rewrite(query);
    Nodes head{nodes[nameAt]};
    Pipeline(catalog).mapNames(head);
    const QString name = SyntaxTree::render(head);
    Nodes columns(nodes.begin() + nameAt + 1, nodes.begin() + as);
    const Statement body = StatementRewriter::render(query, catalog.target());
    // The view is dropped before it is created, which gives CREATE OR REPLACE its effect without
    // the engine having to know the form.
    return {Statement{QStringLiteral("DROP VIEW IF EXISTS %1").arg(name), {}},
            Statement{QStringLiteral("CREATE VIEW %1%2 AS %3").arg(name, SyntaxTree::render(columns), body.sql),
                      body.parameters}};
}

// Reads on from CREATE to the word that names the object and hands its index over. For CREATE
// GLOBAL TEMPORARY TABLE T the flag is set on the way and createTable starts at TABLE. Any word
// not listed is refused by name.
QList<Statement> rewriteCreate(SchemaCatalog& catalog, Nodes& nodes)
{
    bool temporary = false;
    for (int i = significantAt(nodes, 1); i >= 0; i = SyntaxTree::nextSignificant(nodes, i + 1)) {
        const QString w = upperWord(nodes, i);
        if (w == "GLOBAL" || w == "TEMPORARY") temporary = true;
        else if (w == "TABLE") return createTable(catalog, nodes, i, temporary);
        else if (w == "INDEX") return createIndex(catalog, nodes, i);
        else if (w == "VIEW") return createView(catalog, nodes, i);
        else if (w != "OR" && w != "REPLACE" && w != "UNIQUE" && w != "FORCE" && w != "NOFORCE" && w != "BITMAP")
            Refusal::notSupported(QStringLiteral("CREATE ") + w);
    }
    // Reached when the words run out before an object is named, as in a bare CREATE.
    Refusal::notSupported(QStringLiteral("CREATE"));
}

QList<Statement> rewriteDrop(SchemaCatalog& catalog, Nodes& nodes)
{
    Pipeline(catalog).mapNames(nodes);
    const int kindAt = significantAt(nodes, 1);
    const int nameAt = kindAt < 0 ? -1 : SyntaxTree::nextSignificant(nodes, kindAt + 1);
    if (nameAt < 0) Refusal::notSupported(QStringLiteral("DROP"));
    nodes.erase(nodes.begin() + nameAt + 1, nodes.end());  // CASCADE CONSTRAINTS, PURGE
    QList<Statement> out{StatementRewriter::render(nodes, catalog.target())};
    // The statement does not tell whether the table was temporary, so every dropped table has its
    // record deleted; for an ordinary one the delete matches no row. A record left behind would
    // still hold the DDL of a dropped table.
    if (upperWord(nodes, kindAt) == "TABLE") {
        const QString table = NameMapper::tableName(nodes[nameAt]);
        catalog.dropTable(table);
        out << Statement{kTempTableDdl, {}}
            << Statement{QStringLiteral("DELETE FROM SYS_TEMP_TABLE WHERE NAME = %1").arg(quoteLiteral(table)), {}};
    }
    return out;
}

// Rewrites ALTER TABLE ... ADD for columns and passes other forms on with their names mapped.
QList<Statement> rewriteAlter(SchemaCatalog& catalog, Nodes& nodes)
{
    Refusal::refuseUnsupported(nodes);
    Pipeline pipeline(catalog);
    pipeline.mapNames(nodes);
    if (significantAt(nodes, 1) < 0) Refusal::notSupported(QStringLiteral("ALTER"));
    const int nameAt = SyntaxTree::nextSignificant(nodes, significantAt(nodes, 1) + 1);
    const int addAt = SyntaxTree::nextSignificant(nodes, nameAt + 1);
    if (nameAt < 0 || !upperWord(nodes, significantAt(nodes, 1)).startsWith(QLatin1String("TABLE")) || addAt < 0
        || !nodes[addAt].isWord("ADD"))
        return {StatementRewriter::render(nodes, catalog.target())};
    const int first = SyntaxTree::nextSignificant(nodes, addAt + 1);
    // Oracle takes both ADD (A NUMBER, B DATE) and ADD A NUMBER; either way `columns` ends up as
    // the bare list.
    Nodes columns = first >= 0 && nodes[first].isGroup() ? nodes[first].children
                                                          : Nodes(nodes.begin() + addAt + 1, nodes.end());
    pipeline.writer().writeExpressions(columns);
    const std::vector<SchemaCatalog::Column> added = rewriteColumns(columns, pipeline.writer());
    const QString table = NameMapper::tableName(nodes[nameAt]);
    QList<Statement> out;
    // Each column gets its own statement, so ADD (A NUMBER, B DATE) gives two ALTER TABLE
    // statements, run in the order written.
    for (const Nodes& column : SyntaxTree::splitCommas(columns))
        out << Statement{QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                             .arg(SyntaxTree::render(nodes[nameAt]), SyntaxTree::render(SyntaxTree::trimmed(column))), {}};
    for (const SchemaCatalog::Column& c : added) catalog.addColumn(table, c);
    return out;
}

} // namespace

// The parameters come back in the order of their numbers: the first name belongs to $1 or ?1, and
// a name used twice is listed once.
Statement StatementRewriter::render(const Nodes& statement, Target target)
{
    // Blanks at both ends go; comments stay, wherever they are.
    size_t b = 0, e = statement.size();
    while (b < e && statement[b].isKind(Token::Kind::Space)) ++b;
    while (e > b && statement[e - 1].isKind(Token::Kind::Space)) --e;
    Statement out;
    renderInto(Nodes(statement.begin() + b, statement.begin() + e), out.sql, out.parameters, target);
    return out;
}

// Returns an empty list for a statement with nothing significant in it, so callers must be ready
// for nothing to run.
QList<Statement> StatementRewriter::rewrite(const Tokens& statement, SchemaCatalog& catalog)
{
    Nodes nodes = SyntaxTree::build(statement);
    if (SyntaxTree::nextSignificant(nodes, 0) < 0) return {};
    const QString verb = upperWord(nodes, significantAt(nodes, 0));
    if (verb == "CREATE") return rewriteCreate(catalog, nodes);
    if (verb == "DROP") return rewriteDrop(catalog, nodes);
    if (verb == "ALTER") return rewriteAlter(catalog, nodes);
    if (verb == "TRUNCATE") {
        // TRUNCATE TABLE T becomes DELETE FROM T and then takes the ordinary DELETE path. No blank
        // is added after FROM because the nodes copied from behind TABLE bring their own.
        Nodes del{Node::word(QStringLiteral("DELETE")), Node::space(), Node::word(QStringLiteral("FROM"))};
        const int tableWord = significantAt(nodes, 1);
        if (tableWord < 0 || SyntaxTree::nextSignificant(nodes, tableWord + 1) < 0) missingTable();
        del.insert(del.end(), nodes.begin() + tableWord + 1, nodes.end());
        return rewriteDml(catalog, del);
    }
    return rewriteDml(catalog, nodes);
}

// Turns a routine call into a SELECT of the routine, so P(1) runs as SELECT P(1) and a bare P as
// SELECT P().
Statement StatementRewriter::rewriteCall(const Tokens& call, SchemaCatalog& catalog)
{
    Nodes nodes = SyntaxTree::trimmed(SyntaxTree::build(call));
    const int args = SyntaxTree::nextSignificant(nodes, 1);
    // Accepts a name alone or a name with one group after it; anything further is refused with the
    // first 60 characters of the call.
    if (nodes.empty() || (args >= 0 && (!nodes[args].isGroup() || SyntaxTree::nextSignificant(nodes, args + 1) >= 0)))
        Refusal::notSupported(SyntaxTree::render(nodes).left(60));
    const Node& name = nodes.front();
    // A name with a schema is mapped to the single name the routine goes by; a plain one is only
    // put in upper case.
    const QString routine = name.kind == Node::Kind::Name ? SchemaNames::map(name.parts) : name.token.upper();
    Nodes arguments = args >= 0 ? nodes[args].children : Nodes{};
    Pipeline pipeline(catalog);
    // Only the arguments go through the Pipeline; the routine's name is already final and joins
    // them afterwards.
    pipeline.rewrite(arguments);
    Nodes select{Node::word(QStringLiteral("SELECT")), Node::space(), Node::word(routine), Node::group(arguments)};
    // Lets the backend's writer adjust the finished SELECT before it is rendered; the SQLite
    // writer leaves it as it is.
    pipeline.writer().writeRoutineCall(select);
    return render(select, catalog.target());
}

} // namespace data::dialect
