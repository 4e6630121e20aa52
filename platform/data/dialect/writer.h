#pragma once

#include "platform/data/dialect/syntax_tree.h"

#include <QString>

#include <memory>

namespace data::dialect {

class TypeScope;

// What a statement becomes in one engine's terms, after the passes every engine shares (joins,
// ROWNUM, names, refusals): its functions, operators, literals and types. One writer per target,
// chosen once for the statement; each reads the function catalogue for how it writes a call.
class Writer {
public:
    // View: a query kept in the database file, which names no function newer than the rewrites
    // it has always had, so that any version of the library reads it.
    enum class Context { Query, CreateIndex, View };

    virtual ~Writer() = default;

    // The writer for the scope's catalogue's target.
    static std::unique_ptr<Writer> forTarget(TypeScope& scope, Context context);

    // A whole statement, which the shared passes have been over.
    virtual void write(Nodes& statement) = 0;
    // The expressions of DDL (column defaults, index keys).
    virtual void writeExpressions(Nodes& list) = 0;
    // A routine call made into SELECT routine(arguments): the routine as the engine calls it.
    virtual void writeRoutineCall(Nodes& select) const = 0;
    // A column type as declared (NUMBER(15,2)) in the engine's terms.
    virtual QString columnType(const QString& declared) const = 0;
};

} // namespace data::dialect
