#pragma once

#include "platform/data/dialect/session_context.h"

struct sqlite3;

namespace data::dialect {

// Oracle's built-in functions as SQLite functions (ORA_NVL, ORA_DECODE, ORA_TO_CHAR, ...,
// the ORA_LISTAGG aggregate, the role check). The connection owns `session` from here on and
// deletes it when it closes.
class OracleFunctions {
public:
    static void registerAll(sqlite3* db, SessionContext* session);
};

} // namespace data::dialect
