#pragma once

#include "platform/data/dialect/dialect_export.h"

struct sqlite3;

namespace data::dialect {

// Makes each row of SYS_ROUTINE(NAME, KIND, ARG_COUNT, BODY) callable on a connection as the
// SQL function NAME_MAPPED(args) (ORVEL.PKG_ORVEL.GET_EMPRESA → ORVEL__PKG_ORVEL__GET_EMPRESA).
// A call translates the stored body and runs it on the same connection with :1..:n bound to
// the arguments: a FUNCTION returns the first column of the first row (null without rows), a
// PROCEDURE runs its statements and returns null. The body is translated and prepared once per
// connection and kept (again after the schema changed), so a routine called for every row of a
// query does not compile its statements for every row.
class ERP_DIALECT_EXPORT RoutineRegistry {
public:
    // A database without SYS_ROUTINE has no routines. Returns the number registered.
    static int registerAll(sqlite3* db);
    // Finalizes the statements the connection's routines keep; the engine closes no connection
    // while statements of it are left. The next call prepares them again.
    static void releaseStatements(sqlite3* db);
};

} // namespace data::dialect
