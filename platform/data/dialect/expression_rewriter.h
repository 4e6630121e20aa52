#pragma once

#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/syntax_tree.h"

#include <QHash>

namespace data::dialect {

// The rewrites that apply inside any statement: schema-qualified names and package routines (an
// unaliased schema table keeps its bare name as alias), the first select's column names of a
// compound select, Oracle functions and pseudo-columns, decimal division, LISTAGG and CAST, nulls
// ordering, typed comparisons and concatenation, and last DECODE whose choice is fixed for the
// statement as CASE. Works on the syntax tree in place.
struct PrimarySpan;

class ExpressionRewriter {
public:
    // View: a query kept in the database file, which names no function newer than the rewrites
    // it has always had (fixed DECODE stays a call), so that any version of the library reads it.
    enum class Context { Query, CreateIndex, View };

    explicit ExpressionRewriter(const SchemaCatalog& catalog, Context context = Context::Query);

    // All passes, in order, on a whole statement.
    void rewrite(Nodes& statement);

    // Refuses, by name, constructs that have no faithful translation (throws DatabaseError).
    static void refuseUnsupported(const Nodes& list);
    // Mixed chains of || and + - grouped left to right, as Oracle reads them (one precedence).
    static void groupMixedChains(Nodes& list);
    // Single passes, for statements that need their own order.
    void mapNames(Nodes& list) const;
    void nameCompoundColumns(Nodes& list) const;
    void rewriteFunctions(Nodes& list) const;
    void rewriteArithmetic(Nodes& list) const;
    void orderNulls(Nodes& list) const;
    void convertComparisons(Nodes& list) const;
    void rewriteConcatenation(Nodes& list) const;
    void rewriteFixedDecode(Nodes& list) const;
    void collectTables(const Nodes& list);

    // The catalog type of a primary expression (a column, literal or function call).
    SchemaCatalog::Type typeOf(const Nodes& expression) const;

    // Wraps an expression into one node `function(expression)`.
    static Node call(const QString& function, Nodes arguments);
    // The date-time text ("2024-03-05 00:00:00") of a DATE literal's quoted text ('2024-03-05');
    // throws DatabaseError (ORA-01861) when it is no date written YYYY-MM-DD.
    static QString dateLiteral(const QString& quoted);
    // The SQLite table name a table reference renders to (no schema prefix such as temp.).
    static QString tableName(const Node& node);

private:
    SchemaCatalog::Type termType(const Nodes& term) const;
    SchemaCatalog::Type columnType(const QString& qualifier, const QString& column) const;
    void convertOperand(Node& operand, SchemaCatalog::Type type) const;
    void convertAt(Nodes& list, int op) const;
    void convertBetween(Nodes& list, int at) const;
    void convertIn(Nodes& list, int at) const;
    static void readAsNumber(Nodes& list, const PrimarySpan& span);
    void convertDateText(Nodes& list, int at) const;
    void convertNvl(Nodes& list, int at) const;
    void rewriteListagg(Nodes& list, int at) const;
    void rewriteCast(Nodes& list, int at, int group) const;
    void rewriteExtract(Nodes& list, int at, int group) const;
    bool rewriteTrim(Nodes& list, int at, int group) const;
    bool rewriteDistinctWindow(Nodes& list, int at, int group) const;

    const SchemaCatalog& catalog_;
    Context context_;
    QHash<QString, QString> aliases_;  // alias or table name → table
    QStringList tables_;
};

// Extent of the primary expression that starts (or ends) at a significant node: a literal, a
// name, a function call with its arguments, a parenthesised group or CASE ... END.
struct PrimarySpan {
    int begin = -1;
    int end = -1;  // inclusive
    bool valid() const { return begin >= 0; }
    Nodes nodes(const Nodes& list) const { return Nodes(list.begin() + begin, list.begin() + end + 1); }
};
PrimarySpan primaryForward(const Nodes& list, int start);
PrimarySpan primaryBackward(const Nodes& list, int last);
// The operands of the || chain whose first || is at `at`, and the extent of the whole chain from
// its first operand to its last (not valid() when an operand is missing). Each writer then
// writes the chain in its engine's terms.
struct ConcatenationChain {
    int begin = -1;
    int end = -1;  // inclusive
    std::vector<Nodes> operands;
    bool valid() const { return begin >= 0; }
};
ConcatenationChain concatenationAt(const Nodes& list, int at);
// The span is a whole operand of the comparison around it: no || or arithmetic joins it to a
// neighbour (a || b = 1 compares the joined text, not b).
bool standsAlone(const Nodes& list, const PrimarySpan& span);

} // namespace data::dialect
