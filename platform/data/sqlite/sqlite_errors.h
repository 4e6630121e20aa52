#pragma once

#include "platform/data/data_export.h"
#include "platform/error/database_error.h"

#include <QString>

struct sqlite3;
struct sqlite3_stmt;

namespace data {

// SQLite's errors as the kernel's: the kind from the primary result code, the extended code kept
// as the native code, the Oracle error where Oracle has one (a missing table is ORA-00942, a
// unique constraint ORA-00001), the engine's words in parentheses after Oracle's, with the number
// and kind PostgreSQL's driver gives the same failure. A locked database names its file and how
// long the connection waited.
class ERP_DATA_EXPORT SqliteErrors {
public:
    // What a statement did when it failed: a foreign key a DELETE breaks leaves child rows behind
    // (ORA-02292), one an INSERT or UPDATE breaks names a missing parent (ORA-02291).
    enum class Change { Other, Delete };

    // The connection's last error, raised by `statement` when given.
    static DatabaseError last(sqlite3* db, const QString& path, int busyTimeoutMs, sqlite3_stmt* statement = nullptr);
    // An error whose result code is known and whose text is the connection's message.
    static DatabaseError of(int code, const QString& message, const QString& path, int busyTimeoutMs,
                            Change change = Change::Other);
};

} // namespace data
