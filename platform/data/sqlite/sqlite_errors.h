#pragma once

#include "platform/error/database_error.h"

#include <QString>

struct sqlite3;

namespace data {

// SQLite's errors as the kernel's: the kind from the primary result code, the extended code kept
// as the native code, the Oracle error where Oracle has one (a missing table is ORA-00942), the
// engine's words in parentheses after Oracle's. A locked database names its file and how long the
// connection waited.
class SqliteErrors {
public:
    // The connection's last error.
    static DatabaseError last(sqlite3* db, const QString& path, int busyTimeoutMs);
    // An error whose result code is known and whose text is the connection's message.
    static DatabaseError of(int code, const QString& message, const QString& path, int busyTimeoutMs);
};

} // namespace data
