#pragma once

#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/syntax_tree.h"

#include <QHash>
#include <QStringList>

namespace data::dialect {

// The tables a statement reads and the aliases it gives them, and from those the catalogue type
// of an expression: a column, a literal, a call of a catalogued function or of the dialect's own.
// Both writers type their operands by it.
class TypeScope {
public:
    explicit TypeScope(const SchemaCatalog& catalog);

    const SchemaCatalog& catalog() const { return catalog_; }

    // Takes in the tables the statement names, and their aliases.
    void collect(const Nodes& list);

    // The catalog type of a primary expression (a column, literal or function call).
    SchemaCatalog::Type typeOf(const Nodes& expression) const;

private:
    SchemaCatalog::Type callType(const QString& name, const Node& arguments) const;
    SchemaCatalog::Type arithmeticType(const Node& arguments) const;
    SchemaCatalog::Type termType(const Nodes& term) const;
    SchemaCatalog::Type columnType(const QString& qualifier, const QString& column) const;

    const SchemaCatalog& catalog_;
    QHash<QString, QString> aliases_;  // alias or table name → table
    QStringList tables_;
};

} // namespace data::dialect
