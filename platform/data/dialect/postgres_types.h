#pragma once

#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

class TypeScope;

// The type of an operand as the PostgreSQL writer sees it, before and after its own rewrites:
// the scope's catalogue type, the result of an Oracle function (by the catalogue's rule), and
// the dates its passes write (CAST(... AS TIMESTAMP(0))).
class PostgresTypes {
public:
    explicit PostgresTypes(const TypeScope& scope);

    // The scope's type of an expression.
    SchemaCatalog::Type typeOf(const Nodes& expression) const;
    // The type an operand shows by itself: a number or text literal, what the catalog knows, or
    // the result of an Oracle function of those.
    SchemaCatalog::Type literalOrColumnType(const Nodes& operand) const;
    // Whether an operand is a date: a DATE column, SYSDATE, a date function, TRUNC of a date, or
    // a date the writer already shifted.
    bool isDate(const Nodes& operand) const;

private:
    SchemaCatalog::Type functionType(const QString& name, const Nodes& arguments) const;

    const TypeScope& scope_;
};

} // namespace data::dialect
