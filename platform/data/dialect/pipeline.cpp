/*
 * Takes a statement's syntax tree through the shared passes in place, then hands it to the
 * target's writer. The writer is built on scope_, which is filled only just before writing. Names
 * go through one mapping step, for whole statements and for DDL alike.
 */
#include "platform/data/dialect/pipeline.h"

#include "platform/data/dialect/mixed_chains.h"
#include "platform/data/dialect/name_mapper.h"
#include "platform/data/dialect/outer_join_rewriter.h"
#include "platform/data/dialect/refusal.h"
#include "platform/data/dialect/rownum_rewriter.h"

namespace data::dialect {
namespace {

// MINUS is EXCEPT on every engine.
void nameSetOperators(Nodes& list)
{
    for (Node& n : list) {
        if (n.isGroup()) nameSetOperators(n.children);
        else if (n.isWord("MINUS")) n = Node::word(QStringLiteral("EXCEPT"));
    }
}

} // namespace

// scope_ must stay declared before writer_, which is built from it.
Pipeline::Pipeline(const SchemaCatalog& catalog, Writer::Context context)
    : catalog_(catalog), context_(context), scope_(catalog), writer_(Writer::forTarget(scope_, context))
{
}

void Pipeline::rewrite(Nodes& statement)
{
    OuterJoinRewriter::rewrite(statement);
    RownumRewriter::rewrite(statement);
    Refusal::refuseUnsupported(statement);
    MixedChains::group(statement);
    mapNames(statement);
    NameMapper::nameCompoundColumns(statement);
    nameSetOperators(statement);
    // Runs after mapNames, so the scope collects tables under their mapped names.
    scope_.collect(statement);
    writer_->write(statement);
}

void Pipeline::mapNames(Nodes& list) const
{
    NameMapper(catalog_, context_ == Writer::Context::CreateIndex).mapNames(list);
}

} // namespace data::dialect
