#pragma once

#include "platform/data/dialect/dialect_export.h"

struct sqlite3;

namespace data::dialect {

// Makes each row of SYS_ROUTINE(NAME, KIND, ARG_COUNT, BODY) callable on a connection as the
// SQL function NAME_MAPPED(args) (ORVEL.PKG_ORVEL.GET_EMPRESA → ORVEL__PKG_ORVEL__GET_EMPRESA).
// A call translates the stored body and runs it on the same connection with :1..:n bound to
// the arguments: a FUNCTION returns the first column of the first row (null without rows), a
// PROCEDURE runs its statements and returns null.
class ERP_DIALECT_EXPORT RoutineRegistry {
public:
    // A database without SYS_ROUTINE has no routines. Returns the number registered.
    static int registerAll(sqlite3* db);
};

} // namespace data::dialect
