#pragma once

#include "platform/data/dialect/dialect_export.h"

namespace data::dialect {

// The dialect keeps the database's routines and its role in tables of its own (SYS_ROUTINE,
// SYS_ROLE), which no user's SQL reaches: a statement that names them is refused as naming a
// table that does not exist. The database's builder (init-db), which writes them, does so while
// one of these lives on its thread.
class ERP_DIALECT_EXPORT OwnTablesScope {
public:
    OwnTablesScope();
    ~OwnTablesScope();
    OwnTablesScope(const OwnTablesScope&) = delete;
    OwnTablesScope& operator=(const OwnTablesScope&) = delete;

    // Whether a scope lives on the calling thread.
    static bool active();
};

} // namespace data::dialect
