/*
 * Hands out a statement's rows in packets, either from a result held whole in memory or from a
 * named server cursor whose first rows were read ahead. A fetch uses up the rows read ahead before
 * it turns to the server. A null driver_ marks the cursor as ended, and only finish sets it.
 */
#include "platform/data/postgres/postgres_cursor.h"

#include "platform/data/postgres/postgres_driver.h"
#include "platform/data/postgres/postgres_values.h"
#include "platform/error/database_error.h"

#include <libpq-fe.h>

#include <algorithm>

namespace data {

PostgresCursor::PostgresCursor(PostgresDriver& driver, const QString& name)
    : driver_(&driver), name_(name), openOnServer_(true)
{
}

PostgresCursor::PostgresCursor(PostgresDriver& driver, PostgresDriver::Result rows)
    : driver_(&driver), rows_(std::move(rows))
{
}

PostgresCursor::~PostgresCursor() { finish(); }

void PostgresCursor::finish()
{
    // Clearing the pointer first makes a second call return at once, as when the destructor
    // follows an explicit finish.
    PostgresDriver* driver = std::exchange(driver_, nullptr);
    if (!driver)
        return;
    // Must come before CLOSE: run first settles a pending commit, whose failure would otherwise be
    // reported to this ending cursor.
    driver->forget(this);
    if (rows_) {
        rows_.reset();
        return;
    }
    if (!std::exchange(openOnServer_, false))
        return;
    try {
        driver->run(QStringLiteral("CLOSE %1").arg(name_));
    } catch (const DatabaseError&) {
        // a cursor the server already dropped (its transaction failed) needs no closing
    }
}

void PostgresCursor::readAhead(ResultSet& header)
{
    try {
        fetchFromServer(kRowsAhead, ahead_, &header);
    } catch (const DatabaseError&) {
        finish();
        throw;
    }
}

void PostgresCursor::keepAhead(RowBuffer&& rows)
{
    // With 37 rows the statement is known to be finished; with exactly 200 there may be more, so
    // the server is asked again.
    exhausted_ = rows.rowCount() < kRowsAhead;
    ahead_ = std::move(rows);
    aheadNext_ = 0;
}

void PostgresCursor::dropped(const DatabaseError& error)
{
    failure_ = error;
    // The server no longer has the cursor, so finish must not send CLOSE. Rows already read ahead
    // can still be handed out.
    openOnServer_ = false;
}

// Reads up to `count` rows from the server; the server's cursor is closed once it has no more.
int PostgresCursor::fetchFromServer(int count, RowBuffer& rows, ResultSet* header)
{
    const int read =
        driver_->fetchRows(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(name_).toUtf8(), rows, header);
    if (read < count) {
        // Cleared before CLOSE runs, so that if it fails, finish does not send it a second time.
        openOnServer_ = false;
        driver_->run(QStringLiteral("CLOSE %1").arg(name_));
    }
    return read;
}

// Moves up to `count` of the rows read ahead to `rows`.
int PostgresCursor::takeAhead(int count, RowBuffer& rows)
{
    const int taken = std::min(count, ahead_.rowCount() - aheadNext_);
    if (taken <= 0)
        return 0;
    // An untouched buffer taken whole is moved in one step; otherwise cells are moved one by one
    // and aheadNext_ remembers where to go on.
    if (aheadNext_ == 0 && taken == ahead_.rowCount()) {
        rows.appendRows(std::move(ahead_));
    } else {
        for (int r = aheadNext_; r < aheadNext_ + taken; ++r) {
            for (int c = 0; c < ahead_.columns(); ++c)
                rows.append(std::move(ahead_.at(r, c)));
            rows.endRow();
        }
    }
    aheadNext_ += taken;
    if (aheadNext_ >= ahead_.rowCount()) {
        ahead_.clear();
        aheadNext_ = 0;
    }
    return taken;
}

bool PostgresCursor::fetch(int count, RowBuffer& rows)
{
    if (!driver_ || count <= 0)
        return driver_ != nullptr;
    if (rows_) {
        const int total = PQntuples(rows_.get());
        const int read = std::min(count, total - next_);
        PostgresValues::appendRows(rows_.get(), next_, read, rows);
        next_ += read;
        // The last rows can arrive together with false: 120 rows in packets of 50 give 50, 50,
        // then 20 and false. With 100 rows, the third fetch adds nothing and returns false.
        if (read < count) {
            finish();
            return false;
        }
        return true;
    }
    // One packet can draw on both sources: a count of 250 takes 200 rows read ahead and asks the
    // server for 50.
    const int wanted = count - takeAhead(count, rows);
    if (wanted == 0)
        return true;
    int read = 0;
    try {
        // Settling comes before the test of failure_, because it is what records a failed commit
        // there through dropped().
        driver_->settle();
        if (failure_)
            throw *failure_;
        if (openOnServer_ && !exhausted_)
            read = fetchFromServer(wanted, rows, nullptr);
    } catch (const DatabaseError&) {
        finish();
        throw;
    }
    if (read < wanted) {
        finish();
        return false;
    }
    return true;
}

} // namespace data
