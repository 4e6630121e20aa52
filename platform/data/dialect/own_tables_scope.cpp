/*
 * Counts live scopes per thread, so nested ones stay active until the outermost ends.
 */
#include "platform/data/dialect/own_tables_scope.h"

namespace data::dialect {
namespace {

thread_local int depth = 0;

} // namespace

OwnTablesScope::OwnTablesScope() { ++depth; }

OwnTablesScope::~OwnTablesScope() { --depth; }

bool OwnTablesScope::active() { return depth > 0; }

} // namespace data::dialect
