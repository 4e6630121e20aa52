#pragma once

#include "platform/data/dialect/function_catalog.h"
#include "platform/data/dialect/writer.h"

#include <QStringList>

#include <optional>

namespace data::dialect {

class TypeScope;

// SQLite with the dialect's registered functions (ORA_*): Oracle's functions by the catalogue's
// SQLite names or a rewrite of this writer's, pseudo-columns, typed literals, decimal arithmetic
// and sums, nulls ordering, typed comparisons and concatenation, and last DECODE whose choice is
// fixed for the statement as CASE.
class SqliteWriter : public Writer {
public:
    SqliteWriter(TypeScope& scope, Context context);

    void write(Nodes& statement) override;
    void writeExpressions(Nodes& list) override;
    void writeRoutineCall(Nodes&) const override {}
    QString columnType(const QString& declared) const override { return declared; }

private:
    void rewriteFunctions(Nodes& list) const;
    void writeWord(Nodes& list, int& i) const;
    void writeCall(Nodes& list, int& at, int group) const;
    bool rewriteCall(FunctionCatalog::Rewrite rewrite, Nodes& list, int& at, int group) const;
    void orderNulls(Nodes& list) const;
    void rewriteConcatenation(Nodes& list) const;
    void rewriteListagg(Nodes& list, int at) const;
    void rewriteCast(Nodes& list, int at, int group) const;
    static std::optional<Node> castCall(const Nodes& expression, const QString& type, const QStringList& size);
    void rewriteExtract(Nodes& list, int at, int group) const;
    bool rewriteTrim(Nodes& list, int at, int group) const;
    bool rewriteDecimalTotal(Nodes& list, int& at, int group) const;
    bool rewriteDistinctWindow(Nodes& list, int at, int group) const;

    const TypeScope& scope_;
    Context context_;
};

} // namespace data::dialect
