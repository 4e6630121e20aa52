/*
 * Turns a failed SQLite call into a DatabaseError by trying its sources in a fixed order. The
 * connection's code and message are read first, then locks and file or storage failures are
 * settled by primary code, then comes an Oracle number already in the message, and last the
 * mapping from SQLite's codes and phrases. A failure none of these recognises keeps SQLite's own
 * message under Kind::Failed.
 */
#include "platform/data/sqlite/sqlite_errors.h"

#include "platform/error/oracle_error.h"

#include <sqlite3.h>

namespace data {

namespace {

// The Oracle error for one of SQLite's, by its extended code or the start of its message; the
// dialect's own functions raise theirs in Oracle's words already.
struct OracleName {
    // Stays 0 when nothing matched, which the caller takes as no Oracle error to name.
    int number = 0;
    const char* text = nullptr;
    error::Kind kind = error::Kind::Failed;
};

OracleName oracleNameOf(int code, const QString& message, SqliteErrors::Change change)
{
    // The constraint cases need the extended code, because the primary one is 19 for all of them:
    // a unique index gives 2067, a NOT NULL column 1299.
    switch (code) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
    case SQLITE_CONSTRAINT_ROWID:
        return {1, "unique constraint violated"};
    case SQLITE_CONSTRAINT_NOTNULL:
        return {1400, "cannot insert NULL"};
    case SQLITE_CONSTRAINT_FOREIGNKEY:
        return change == SqliteErrors::Change::Delete
            ? OracleName{2292, "integrity constraint violated - child record found"}
            : OracleName{2291, "integrity constraint violated - parent key not found"};
    case SQLITE_CONSTRAINT_CHECK:
        return {2290, "check constraint violated"};
    case SQLITE_INTERRUPT:
        return {1013, "user requested cancel of current operation"};
    case SQLITE_AUTH:
        return {1031, "insufficient privileges"};
    default:
        break;
    }
    // SQLite reports these under the plain SQLITE_ERROR, so only the text tells them apart. The
    // object's name follows the colon, hence the match on the start: "no such table: emp" gives
    // 942.
    static const struct {
        const char* start;
        OracleName name;
    } starts[] = {
        {"no such table:", {942, "table or view does not exist", error::Kind::NotFound}},
        {"no such column:", {904, "invalid identifier", error::Kind::NotFound}},
        {"no such function:", {904, "invalid identifier", error::Kind::NotFound}},
        {"ambiguous column name:", {918, "column ambiguously defined"}},
    };
    for (const auto& s : starts)
        if (message.startsWith(QLatin1String(s.start)))
            return s.name;
    // "table X already exists", "index X already exists", "near "X": syntax error".
    if (code == SQLITE_ERROR && message.endsWith(QLatin1String(" already exists")))
        return {955, "name is already used by an existing object"};
    if (code == SQLITE_ERROR && message.endsWith(QLatin1String("syntax error")))
        return {900, "invalid SQL statement", error::Kind::Unsupported};
    return {};
}

// Whether the statement's text begins with DELETE.
bool deletes(sqlite3_stmt* statement)
{
    // Without a statement the answer is false, and a broken foreign key is then reported as a
    // missing parent (2291).
    const char* sql = statement ? sqlite3_sql(statement) : nullptr;
    return sql && QByteArray(sql).trimmed().left(6).toUpper() == "DELETE";
}

} // namespace

DatabaseError SqliteErrors::last(sqlite3* db, const QString& path, int busyTimeoutMs, sqlite3_stmt* statement)
{
    // Must run before another call on db replaces the code and message held there.
    return of(sqlite3_extended_errcode(db), QString::fromUtf8(sqlite3_errmsg(db)), path, busyTimeoutMs,
              deletes(statement) ? Change::Delete : Change::Other);
}

DatabaseError SqliteErrors::of(int code, const QString& message, const QString& path, int busyTimeoutMs, Change change)
{
    const error::NativeCode native{QStringLiteral("sqlite"), QString::number(code)};
    // The low byte is the primary code, so variants join their family: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xff is 5, SQLITE_BUSY.
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseError(QStringLiteral("database is locked: %1 is in use by another connection "
                                            "(waited %2 ms)").arg(path).arg(busyTimeoutMs),
                             error::Kind::Busy, native);
    case SQLITE_NOTADB:
        return DatabaseError(message, error::Kind::NotADatabase, native);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return DatabaseError(message, error::Kind::Io, native);
    default:
        break;
    }
    // The dialect's functions raise their errors in Oracle's words already: the number decides
    // the kind.
    if (const int number = error::OracleError::numberIn(message))
        return DatabaseError(message, error::OracleError::kindOf(number), native);
    const OracleName name = oracleNameOf(code, message, change);
    if (name.number == 0)
        return DatabaseError(message, error::Kind::Failed, native);
    return error::OracleError::make(name.number, name.kind, QString::fromLatin1(name.text), message, native);
}

} // namespace data
