/*
 * Reads a PostgreSQL result in portions, either by FETCH from a named server cursor or from a
 * result already held in memory. fetch() appends up to `count` rows and returns false once fewer
 * were left, having called finish(). finish() detaches the cursor from its backend, so later calls
 * do nothing.
 */
#include "platform/data/postgres_cursor.h"

#include "platform/data/postgres_backend.h"
#include "platform/data/postgres_values.h"
#include "platform/error/database_error.h"

#include <libpq-fe.h>

namespace data {

PostgresCursor::PostgresCursor(PostgresBackend& backend, const QString& name) : backend_(&backend), name_(name) {}

PostgresCursor::PostgresCursor(PostgresBackend& backend, PostgresBackend::Result rows)
    : backend_(&backend), rows_(std::move(rows))
{
}

PostgresCursor::~PostgresCursor() { finish(); }

void PostgresCursor::finish()
{
    // Cleared first, so a second finish(), from fetch() or the destructor, returns at once.
    PostgresBackend* backend = std::exchange(backend_, nullptr);
    if (!backend)
        return;
    backend->forget(this);
    if (rows_) {
        rows_.reset();
        return;
    }
    try {
        backend->run(QStringLiteral("CLOSE %1").arg(name_));
    } catch (const DatabaseError&) {
        // a cursor the server already dropped (its transaction failed) needs no closing
    }
}

bool PostgresCursor::fetch(int count, QList<QVariantList>& rows)
{
    if (!backend_ || count <= 0)
        return backend_ != nullptr;
    if (rows_) {
        const int total = PQntuples(rows_.get());
        for (; next_ < total && count > 0; ++next_, --count)
            rows << PostgresValues::row(rows_.get(), next_);
        if (next_ >= total && count > 0) {
            finish();
            return false;
        }
        return true;
    }
    PostgresBackend::Result result;
    try {
        result = backend_->run(QStringLiteral("FETCH FORWARD %1 FROM %2").arg(count).arg(name_));
    } catch (const DatabaseError&) {
        finish();
        throw;
    }
    const int read = PQntuples(result.get());
    for (int r = 0; r < read; ++r)
        rows << PostgresValues::row(result.get(), r);
    // A full portion does not show the end: with 100 rows and a count of 100, the next call reads
    // none and returns false.
    if (read < count) {
        finish();
        return false;
    }
    return true;
}

} // namespace data
