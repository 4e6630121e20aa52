#pragma once

#include "platform/data/dialect/expression_rewriter.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

// The rewrites for PostgreSQL with orafce, whose `oracle` schema (first on the session's search
// path) already gives DUAL, NVL, DECODE, TRUNC and ADD_MONTHS of dates, TO_CHAR, INSTR, SUBSTR and
// LISTAGG. What is left is where Oracle and PostgreSQL read the same text differently: the empty
// text is null ('' and ||), date arithmetic, SYSDATE and USER, MINUS, LISTAGG's WITHIN GROUP, integer division, sub-queries in FROM
// without a name,
// unquoted names folding to upper case, ROWNUM bounds and the schema-qualified names of the
// library (tables and package routines, mapped as on SQLite). Shares the expression rewriter's
// name mapping, outer join and ROWNUM rewrites and refusals.
class PostgresRewriter {
public:
    explicit PostgresRewriter(const SchemaCatalog& catalog);

    // All passes, in order, on a whole statement.
    void rewrite(Nodes& statement);
    // The passes that apply to the expressions of DDL (column defaults, index keys).
    void rewriteFunctions(Nodes& list) const;
    // Calls of the database's routines (mapped names) go to the session's functions (pg_temp).
    void qualifyRoutines(Nodes& list) const;
    // The PostgreSQL type for an Oracle column type as declared ("NUMBER(15,2)" → NUMERIC(15,2)).
    static QString columnType(const QString& oracleType);

private:
    void rewriteDateLiterals(Nodes& list) const;
    void rewriteToDate(Nodes& list, int at, int group) const;
    void rewriteDateChar(Nodes& list, int at, int group) const;
    void checkDateUnit(const Nodes& arguments) const;
    void rewriteListagg(Nodes& list, int at) const;
    void rewriteCast(Nodes& group) const;
    void rewriteDecode(Nodes& list, int at, int group) const;
    void rewriteToNumber(Nodes& list, int at, int group) const;
    void rewriteToChar(Nodes& list, int at, int group) const;
    void rewriteExtreme(Nodes& list, int at, int group) const;
    void rewriteReplace(Nodes& list, int at, int group) const;
    void typeRoutineArguments(Nodes& arguments) const;
    void typeRoutineComparisons(Nodes& list) const;
    void rewriteDistinctWindows(Nodes& list) const;
    SchemaCatalog::Type literalOrColumnType(const Nodes& operand) const;
    SchemaCatalog::Type functionType(const QString& name, const Nodes& arguments) const;
    void rewriteDivision(Nodes& list) const;
    void checkProducts(Nodes& list) const;
    void rewriteDateArithmetic(Nodes& list) const;
    bool isDate(const Nodes& operand) const;
    void rewriteConcatenation(Nodes& list) const;
    void readTextAsNumbers(Nodes& list) const;
    void readAsNumber(Nodes& list, const PrimarySpan& span) const;
    void rewriteRownumLimit(Nodes& list) const;
    void mapTemporarySchema(Nodes& list) const;
    void aliasSubqueries(Nodes& list);

    int subqueries_ = 0;

    const SchemaCatalog& catalog_;
    ExpressionRewriter expressions_;
};

} // namespace data::dialect
