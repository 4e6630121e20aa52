#pragma once

#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/syntax_tree.h"

namespace data::dialect {

// The names a statement gives tables and routines, as the database knows them: schema-qualified
// tables by their mapped names (an unaliased one keeps its bare name as alias), package routines
// by theirs, and the result columns of a compound select by the first select's names.
class NameMapper {
public:
    // `indexKeys`: the statement is a CREATE INDEX, whose ON names a table.
    NameMapper(const SchemaCatalog& catalog, bool indexKeys = false);

    void mapNames(Nodes& list) const;
    // The ORDER BY of a compound select names the first select's result columns, which SQLite
    // matches only against aliases: a qualified column (ES.DESCRICAO) is aliased by its own name.
    static void nameCompoundColumns(Nodes& list);
    // The table name a table reference renders to (no schema prefix such as temp.).
    static QString tableName(const Node& node);

private:
    bool isRoutine(const Node& n, bool tableContext, bool followedByArguments) const;

    const SchemaCatalog& catalog_;
    bool indexKeys_;
};

} // namespace data::dialect
