#include "platform/data/sqlite/sqlite_errors.h"

#include <sqlite3.h>

namespace data {

DatabaseError SqliteErrors::last(sqlite3* db, const QString& path, int busyTimeoutMs)
{
    return of(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), path, busyTimeoutMs);
}

DatabaseError SqliteErrors::of(int code, const QString& message, const QString& path, int busyTimeoutMs)
{
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseError(QStringLiteral("database is locked: %1 is in use by another connection "
                                            "(waited %2 ms)").arg(path).arg(busyTimeoutMs),
                             error::Kind::Busy, code);
    case SQLITE_NOTADB:
        return DatabaseError(message, error::Kind::NotADatabase, code);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return DatabaseError(message, error::Kind::Io, code);
    default:
        return DatabaseError(message, error::Kind::Failed, code);
    }
}

} // namespace data
