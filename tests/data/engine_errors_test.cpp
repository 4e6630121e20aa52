// The drivers' error mapping on its own, for the codes a test database does not readily raise:
// PostgreSQL's SQLSTATEs by code and by class, and SQLite's extended codes.
#include "platform/data/postgres/postgres_errors.h"
#include "platform/data/sqlite/sqlite_errors.h"
#include "platform/error/error.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// Feeds each row's SQLSTATE and server text straight to PostgresErrors::of, with no server
// involved, and compares the resulting DatabaseError with the row. The EXPECT checks don't stop
// the loop, so one bad row still lets the later ones run.
TEST(EngineErrors, PostgresStatesMapByCodeAndByClass)
{
    // The state alone doesn't always settle the number. Both 23503 rows share a code, and the
    // wording parts them: "insert or update on table" expects 2291, "update or delete on table"
    // expects 2292. For P0001 the number comes from the text itself, "ORA-20001: ..." giving
    // 20001. A row with 0 still expects a definite kind, as 40003 does with Busy.
    const struct {
        const char* state;
        const char* message;
        int oracle; // 0: none, the server's words alone
        error::Kind kind;
    } cases[] = {
        {"23505", "duplicate key value violates unique constraint \"pessoa_pkey\"", 1, error::Kind::Failed},
        {"23514", "new row for relation \"t\" violates check constraint \"t_a_check\"", 2290, error::Kind::Failed},
        {"23503", "insert or update on table \"filho\" violates foreign key constraint \"f\"", 2291, error::Kind::Failed},
        {"23503", "update or delete on table \"pai\" violates foreign key constraint \"f\" on table \"filho\"", 2292,
         error::Kind::Failed},
        {"23P01", "conflicting key value violates exclusion constraint \"e\"", 0, error::Kind::Failed},
        {"2201E", "cannot take logarithm of zero", 1428, error::Kind::InvalidValue},
        {"22023", "invalid value for parameter", 0, error::Kind::InvalidValue},
        {"42601", "syntax error at or near \"FROMM\"", 900, error::Kind::Unsupported},
        {"42501", "permission denied for table pessoa", 1031, error::Kind::Failed},
        {"42804", "argument of WHERE must be type boolean", 932, error::Kind::InvalidValue},
        {"42P07", "relation \"pessoa\" already exists", 955, error::Kind::Failed},
        {"40001", "could not serialize access due to concurrent update", 8177, error::Kind::Busy},
        {"40P01", "deadlock detected", 60, error::Kind::Busy},
        {"40003", "statement completion unknown", 0, error::Kind::Busy},
        {"57014", "canceling statement due to user request", 1013, error::Kind::Failed},
        {"57P01", "terminating connection due to administrator command", 0, error::Kind::Io},
        {"P0001", "ORA-20001: CTB_ONLINE falhou", 20001, error::Kind::Failed},
    };
    for (const auto& c : cases) {
        // Names the row in a failure report; the two 23503 rows are then told apart by the message
        // printed with the checks.
        SCOPED_TRACE(c.state);
        const QString words = QString::fromUtf8(c.message);
        const data::DatabaseError e = data::PostgresErrors::of(c.state, words);
        EXPECT_EQ(e.oracleCode(), c.oracle) << e.message().toStdString();
        EXPECT_STREQ(error::kindName(e.kind()), error::kindName(c.kind));
        // Containment rather than equality leaves the mapping free to put text around the server's
        // words, but not to drop or alter them.
        EXPECT_TRUE(e.message().contains(words)) << e.message().toStdString();
        EXPECT_EQ(e.nativeCode(), (error::NativeCode{QStringLiteral("postgresql"), QString::fromLatin1(c.state)}));
    }
}

// Here the result code, the message and the kind of change together decide the Oracle number.
TEST(EngineErrors, SqliteExtendedCodesMapWhereOracleHasANumber)
{
    using Change = data::SqliteErrors::Change;
    // The two foreign key rows have the same code and text, so only Change separates them: Other
    // expects 2291, Delete 2292. The SQLITE_ERROR rows share a general code, so the message must
    // tell "already exists" (955) from "syntax error" (900).
    const struct {
        int code;
        const char* message;
        Change change;
        int oracle;
    } cases[] = {
        {SQLITE_CONSTRAINT_PRIMARYKEY, "UNIQUE constraint failed: PESSOA.ID", Change::Other, 1},
        {SQLITE_CONSTRAINT_CHECK, "CHECK constraint failed: A > 0", Change::Other, 2290},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", Change::Other, 2291},
        {SQLITE_CONSTRAINT_FOREIGNKEY, "FOREIGN KEY constraint failed", Change::Delete, 2292},
        {SQLITE_CONSTRAINT_TRIGGER, "raised by a trigger", Change::Other, 0},
        {SQLITE_INTERRUPT, "interrupted", Change::Other, 1013},
        {SQLITE_ERROR, "table PESSOA already exists", Change::Other, 955},
        {SQLITE_ERROR, "near \"FROMM\": syntax error", Change::Other, 900},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const data::DatabaseError e = data::SqliteErrors::of(c.code, QString::fromUtf8(c.message), {}, 0, c.change);
        EXPECT_EQ(e.oracleCode(), c.oracle) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        // The native code keeps the full extended value in decimal: SQLITE_CONSTRAINT_PRIMARYKEY
        // must come back as "1555", not as the primary code 19.
        EXPECT_EQ(e.nativeCode(), (error::NativeCode{QStringLiteral("sqlite"), QString::number(c.code)}));
    }
}

} // namespace
