/*
 * Wraps one engine driver as a connection and hands out cursors that read a statement's rows in
 * batches. Calls pass through open(), which refuses a closed connection, and on to the driver.
 * Connection and cursor point at each other: the connection lists its unfinished cursors without
 * owning them, and finish() cuts the link from both sides, so either may be destroyed first. A set
 * of live addresses lets fromHandle() check a raw handle before it is used.
 */
#include "platform/data/connection.h"

#include "platform/data/row_buffer.h"

#include "platform/data/driver_cursor.h"
#include "platform/data/driver_factory.h"
#include "platform/data/session.h"
#include "platform/error/database_error.h"

#include <QSet>

#include <atomic>
#include <utility>

namespace data {

namespace {

// Every live connection, so that a handle handed over by the host can be checked before use.
QSet<const void*>& liveConnections()
{
    // A function-local static is built on first use, so it does not depend on the order of static
    // initialisation.
    static QSet<const void*> live;
    return live;
}

// -1 means not decided yet; the first busyTimeout() call then reads the environment and keeps the
// result.
std::atomic<int> busyTimeoutSetting{-1};

int busyTimeoutFromEnvironment()
{
    // Zero is a valid setting; unset, non-numeric or negative text gives the default. "250" yields
    // 250 and "-1" yields 5000.
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ERP_BUSY_TIMEOUT", &ok);
    return ok && ms >= 0 ? ms : Connection::kDefaultBusyTimeoutMs;
}

} // namespace

Connection::Connection(const QString& path, const dialect::ConnectionSettings& settings, OpenMode mode)
    : Connection(path, settings, mode, Session::defaultSession())
{
}

Connection::Connection(const QString& path, const QString& userName, OpenMode mode)
    : Connection(path, dialect::ConnectionSettings{userName}, mode)
{
}

Connection::Connection(const QString& path, const dialect::ConnectionSettings& settings, OpenMode mode,
                       Session& session)
    : path_(path), settings_(settings), session_(&session)
{
    DriverFactory::Request request{path, settings, mode == OpenMode::Create, busyTimeout()};
    driver_ = DriverFactory::open(request);
    // The factory takes the request as a variable and its location is read back, so path() reports
    // the location as the request holds it after opening.
    path_ = request.location;
    // Registered last: if opening throws, no destructor runs, and the set would keep a dead
    // address.
    liveConnections().insert(this);
}

Connection::~Connection()
{
    // Taken out of the set first, so that fromHandle() no longer finds a connection that is being
    // closed.
    liveConnections().remove(this);
    release();
}

int Connection::busyTimeout()
{
    int ms = busyTimeoutSetting.load();
    if (ms < 0) {
        ms = busyTimeoutFromEnvironment();
        busyTimeoutSetting.store(ms);
    }
    return ms;
}

void Connection::setBusyTimeout(int ms) { busyTimeoutSetting.store(ms < 0 ? kDefaultBusyTimeoutMs : ms); }

Connection* Connection::fromHandle(const void* handle)
{
    // Only the address is looked up, so an unknown pointer is rejected without reading what it
    // points to.
    if (!handle || !liveConnections().contains(handle))
        return nullptr;
    return static_cast<Connection*>(const_cast<void*>(handle));
}

Driver& Connection::open() const
{
    if (!driver_)
        throw DatabaseError(QStringLiteral("Connection is closed"), error::Kind::InvalidState);
    return *driver_;
}

Driver& Connection::driver() const { return open(); }

std::shared_ptr<dialect::SchemaCatalog> Connection::catalog() const { return open().catalog(); }

void Connection::reloadCatalog() { open().reloadCatalog(); }

Driver::Description Connection::engine() const { return open().description(); }

void Connection::release()
{
    // A statement left unfinished would keep the engine from closing the connection.
    for (Cursor* cursor : std::exchange(cursors_, {}))
        cursor->finish();
    driver_.reset();
}

std::int64_t Connection::execute(const QString& sql, const QVariantList& values, ResultSet* rows)
{
    return open().execute(sql, values, rows);
}

std::int64_t Connection::executeInto(const QString& sql, const QVariantList& values, ResultSet& header,
                                     RowBuffer& rows)
{
    return open().executeInto(sql, values, header, rows);
}

void Connection::prepare(const QString& sql) { open().prepare(sql); }

std::unique_ptr<Connection::Cursor> Connection::openCursor(const QString& sql, const QVariantList& values,
                                                           ResultSet& header)
{
    // The header may already hold columns, and the cursor's width counts just the ones this
    // statement adds: 2 before and 5 after give 3.
    const qsizetype known = header.columns.size();
    std::unique_ptr<DriverCursor> opened = open().openCursor(sql, values, header);
    std::unique_ptr<Cursor> cursor(new Cursor(*this, std::move(opened), int(header.columns.size() - known)));
    // A plain pointer, since the caller owns the cursor; finish() takes it off the list again.
    cursors_ << cursor.get();
    return cursor;
}

void Connection::begin() { open().begin(); }
void Connection::commit() { open().commit(); }
void Connection::rollback() { open().rollback(); }
void Connection::savepoint(const QString& name) { open().savepoint(name); }
void Connection::releaseSavepoint(const QString& name) { open().releaseSavepoint(name); }
void Connection::rollbackToSavepoint(const QString& name) { open().rollbackToSavepoint(name); }

Connection::Cursor::Cursor(Connection& connection, std::unique_ptr<DriverCursor> cursor, int columns)
    : connection_(&connection), cursor_(std::move(cursor)), columns_(columns)
{
}

Connection::Cursor::~Cursor() { finish(); }

bool Connection::Cursor::done() const { return !cursor_ || cursor_->done(); }

// May run repeatedly: at the end of the rows, on a failed read, when the connection closes and in
// the destructor. After the first run both pointers are null and nothing more happens.
void Connection::Cursor::finish()
{
    if (cursor_)
        cursor_->finish();
    cursor_.reset();
    if (connection_)
        connection_->cursors_.removeOne(this);
    connection_ = nullptr;
}

bool Connection::Cursor::fetch(int count, QList<QVariantList>& rows)
{
    // Rows are gathered in a local buffer first, so a read that throws leaves the caller's list as
    // it was.
    RowBuffer read(columns_);
    const bool more = fetch(count, read);
    read.moveRowsTo(rows);
    return more;
}

bool Connection::Cursor::fetch(int count, RowBuffer& rows)
{
    // The width is set even for an ended cursor, so the buffer has the right shape when no rows
    // come.
    rows.setColumns(columns_);
    if (!cursor_)
        return false;
    bool more = false;
    try {
        more = cursor_->fetch(count, rows);
    } catch (...) {
        finish();
        throw;
    }
    // Finishing at once frees the statement without waiting for the cursor's destruction. Rows the
    // driver added in this last call stay in the buffer although the result is false.
    if (!more)
        finish();
    return more;
}

} // namespace data
