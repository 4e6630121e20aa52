#include "platform/data/postgres/postgres_cursor.h"

#include "platform/data/postgres/postgres_driver.h"
#include "platform/data/postgres/postgres_values.h"
#include "platform/error/database_error.h"

#include <libpq-fe.h>

#include <algorithm>

namespace data {

PostgresCursor::PostgresCursor(PostgresDriver& driver, const QString& name) : driver_(&driver), name_(name) {}

PostgresCursor::PostgresCursor(PostgresDriver& driver, PostgresDriver::Result rows)
    : driver_(&driver), rows_(std::move(rows))
{
}

PostgresCursor::~PostgresCursor() { finish(); }

void PostgresCursor::finish()
{
    PostgresDriver* driver = std::exchange(driver_, nullptr);
    if (!driver)
        return;
    driver->forget(this);
    if (rows_) {
        rows_.reset();
        return;
    }
    try {
        driver->run(QStringLiteral("CLOSE %1").arg(name_));
    } catch (const DatabaseError&) {
        // a cursor the server already dropped (its transaction failed) needs no closing
    }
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
        if (read < count) {
            finish();
            return false;
        }
        return true;
    }
    int read = 0;
    try {
        read = driver_->fetchRows(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(name_).toUtf8(), rows);
    } catch (const DatabaseError&) {
        finish();
        throw;
    }
    if (read < count) {
        finish();
        return false;
    }
    return true;
}

} // namespace data
