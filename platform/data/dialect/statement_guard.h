#pragma once

#include "platform/data/dialect/token.h"

namespace data::dialect {

class SchemaCatalog;

// Lets only Oracle's SQL through to the engine. Every statement, block piece and routine body
// passes here before it is rewritten: a statement kind, a function or a name that Oracle's SQL
// does not have is refused by name with an ORA- error, so that no command of the engine itself
// (PRAGMA, ATTACH, COPY ... TO PROGRAM, pg_read_file(), ...) ever runs, on either backend. The
// dialect's own tables (SYS_TEMP_TABLE; SYS_ROUTINE and SYS_ROLE outside an OwnTablesScope) and
// the engine's catalogs are not reachable either.
class StatementGuard {
public:
    // One statement, already split at its semicolons (no SET ROLE: the translator reads that
    // itself). Throws data::DatabaseError.
    static void check(const Tokens& statement, const SchemaCatalog& catalog);
    // A routine call of a PL/SQL block: a routine of the database, its arguments checked as above.
    static void checkCall(const Tokens& call, const SchemaCatalog& catalog);
};

} // namespace data::dialect
