#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <memory>

struct sqlite3;

namespace data::dialect {

class SchemaCatalog;

// The database's routines on one connection: each row of SYS_ROUTINE(NAME, KIND, ARG_COUNT, BODY)
// becomes the SQL function NAME_MAPPED(args) (ORVEL.PKG_ORVEL.GET_EMPRESA →
// ORVEL__PKG_ORVEL__GET_EMPRESA). A call translates the stored body for the connection's catalog
// and runs it on the same connection with :1..:n bound to the arguments: a FUNCTION returns the
// first column of the first row (null without rows), a PROCEDURE runs its statements and returns
// null. The body is translated and prepared once per connection and kept (again after the schema
// changed), so a routine called for every row of a query does not compile its statements for every
// row. Each registered function carries the connection's state (its catalog and the list of its
// routines) as its own: nothing is looked up by connection.
class ERP_DIALECT_EXPORT RoutineRegistry {
public:
    // The routines of `db`, whose bodies are translated for `catalog`; none registered yet.
    RoutineRegistry(sqlite3* db, std::shared_ptr<SchemaCatalog> catalog);
    // Releases the statements; the functions stay registered until the connection closes.
    ~RoutineRegistry();
    RoutineRegistry(const RoutineRegistry&) = delete;
    RoutineRegistry& operator=(const RoutineRegistry&) = delete;

    // Registers every routine of the database again (after its schema changed); a database without
    // SYS_ROUTINE has none. Returns the number registered. Throws data::DatabaseError.
    int registerAll();
    // Finalizes the statements the connection's routines keep; the engine closes no connection
    // while statements of it are left. The next call prepares them again.
    void releaseStatements();

    struct Connection;

private:
    std::shared_ptr<Connection> connection_;
};

} // namespace data::dialect
