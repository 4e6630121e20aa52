#pragma once

#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/syntax_tree.h"
#include "platform/data/dialect/translator.h"

namespace data::dialect {

// One Oracle statement (no trailing semicolon) → the SQLite statements that do its work.
// DDL also updates the schema catalog.
class StatementRewriter {
public:
    static QList<Statement> rewrite(const Tokens& statement, SchemaCatalog& catalog);
    // A routine call of a PL/SQL block, `NAME[(args)]` → `SELECT NAME_MAPPED(args)`.
    static Statement rewriteCall(const Tokens& call, SchemaCatalog& catalog);
    // SQLite text with ?k for each distinct parameter name (PostgreSQL: $k).
    static Statement render(const Nodes& statement, Target target = Target::Sqlite);
};

} // namespace data::dialect
