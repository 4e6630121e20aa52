#pragma once

#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/syntax_tree.h"
#include "platform/data/dialect/type_scope.h"
#include "platform/data/dialect/writer.h"

#include <memory>

namespace data::dialect {

// A statement's translation: the passes every engine shares, once and in a fixed order, on the
// syntax tree (the (+) joins, ROWNUM, refusals, mixed || and + chains, schema names, a compound
// select's column names, MINUS, the tables in scope), then the target's writer.
class Pipeline {
public:
    explicit Pipeline(const SchemaCatalog& catalog, Writer::Context context = Writer::Context::Query);

    // Every pass on a whole statement.
    void rewrite(Nodes& statement);
    // Only the names (DDL: the table, its references).
    void mapNames(Nodes& list) const;

    Writer& writer() { return *writer_; }

private:
    const SchemaCatalog& catalog_;
    Writer::Context context_;
    TypeScope scope_;
    std::unique_ptr<Writer> writer_;
};

} // namespace data::dialect
