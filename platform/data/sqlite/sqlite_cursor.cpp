/*
 * Steps a prepared SQLite statement and appends its rows to the caller's buffer. The cursor owns
 * the statement, and a null pointer marks it finished, which makes finish() harmless to repeat.
 */
#include "platform/data/sqlite/sqlite_cursor.h"

#include "platform/data/sqlite/sqlite_driver.h"
#include "platform/data/sqlite/sqlite_values.h"

#include <sqlite3.h>

namespace data {

SqliteCursor::SqliteCursor(const SqliteDriver& driver, sqlite3_stmt* statement)
    : driver_(driver), statement_(statement)
{
}

SqliteCursor::~SqliteCursor() { finish(); }

void SqliteCursor::finish()
{
    if (statement_)
        sqlite3_finalize(statement_);
    statement_ = nullptr;
}

bool SqliteCursor::fetch(int count, RowBuffer& rows)
{
    if (!statement_)
        return false;
    const int columns = sqlite3_column_count(statement_);
    for (int read = 0; read < count; ++read) {
        const int rc = sqlite3_step(statement_);
        if (rc == SQLITE_DONE) {
            finish();
            return false;
        }
        if (rc != SQLITE_ROW) {
            // Copied before finish(), as finalizing can change the connection's last error.
            const DatabaseError error = driver_.lastError();
            finish();
            throw error;
        }
        SqliteValues::appendRow(statement_, columns, rows);
    }
    // True does not promise more rows: after exactly `count` rows, the next call finds the end.
    return true;
}

} // namespace data
