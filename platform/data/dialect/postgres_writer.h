#pragma once

#include "platform/data/dialect/function_catalog.h"
#include "platform/data/dialect/postgres_types.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/writer.h"

namespace data::dialect {

class TypeScope;

// PostgreSQL with orafce, whose `oracle` schema (first on the session's search path) already
// gives DUAL, NVL, DECODE, TRUNC and ADD_MONTHS of dates, TO_CHAR, INSTR, SUBSTR and LISTAGG.
// What is left is where Oracle and PostgreSQL read the same text differently: the empty text is
// null ('' and ||), date arithmetic, SYSDATE and USER, MINUS, LISTAGG's WITHIN GROUP, integer
// division, sub-queries in FROM without a name, unquoted names folding to upper case, ROWNUM
// bounds, the database's routines (session functions in pg_temp), and the functions the
// catalogue says this writer rewrites.
class PostgresWriter : public Writer {
public:
    explicit PostgresWriter(TypeScope& scope);

    void write(Nodes& statement) override;
    void writeExpressions(Nodes& list) override;
    // Calls of the database's routines (mapped names) go to the session's functions (pg_temp).
    void writeRoutineCall(Nodes& select) const override;
    QString columnType(const QString& declared) const override { return postgresType(declared); }

    // The PostgreSQL type for an Oracle column type as declared ("NUMBER(15,2)" → NUMERIC(15,2)).
    static QString postgresType(const QString& oracleType);

private:
    void rewriteFunctions(Nodes& list) const;
    static void readLiteralAsNumber(Nodes& list, int at);
    void writeWord(Nodes& list, int at) const;
    void writeCall(Nodes& list, int at, int group) const;
    void rewriteCall(FunctionCatalog::Rewrite rewrite, Nodes& list, int at, int group) const;
    void qualifyRoutines(Nodes& list) const;
    void rewriteDateLiterals(Nodes& list) const;
    void rewriteToDate(Nodes& list, int at, int group) const;
    void rewriteAnyToChar(Nodes& list, int at, int group) const;
    void rewriteDateChar(Nodes& list, int at, int group) const;
    void checkDateUnit(const Nodes& arguments) const;
    void rewriteListagg(Nodes& list, int at) const;
    void rewriteCast(Nodes& group) const;
    void rewriteDecode(Nodes& list, int at, int group) const;
    static Nodes typedResult(const Nodes& result, SchemaCatalog::Type type);
    Nodes inSearchType(const Nodes& operand, SchemaCatalog::Type searchType) const;
    void rewriteNvl(Nodes& list, int at, int group) const;
    void rewriteToNumber(Nodes& list, int at, int group) const;
    void rewriteToChar(Nodes& list, int at, int group) const;
    void rewriteExtreme(Nodes& list, int at, int group) const;
    void rewriteReplace(Nodes& list, int at, int group) const;
    void typeRoutineArguments(Nodes& arguments) const;
    void rewriteDistinctWindows(Nodes& list) const;
    void rewriteRownumLimit(Nodes& list) const;
    void mapTemporarySchema(Nodes& list) const;
    void aliasSubqueries(Nodes& list);

    int subqueries_ = 0;

    const SchemaCatalog& catalog_;
    PostgresTypes types_;
};

} // namespace data::dialect
