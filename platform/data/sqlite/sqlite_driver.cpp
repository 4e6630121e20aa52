#include "platform/data/sqlite/sqlite_driver.h"

#include "platform/data/dialect/connection_setup.h"
#include "platform/data/dialect/routine_registry.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/sqlite/sqlite_cursor.h"
#include "platform/data/sqlite/sqlite_errors.h"
#include "platform/data/sqlite/sqlite_values.h"
#include "platform/data/row_buffer.h"

#include <QFileInfo>

#include <sqlite3.h>

#include <memory>

namespace data {

namespace {

// The file a location names: a path, or a path behind the "sqlite:" prefix.
QString filePath(const QString& location)
{
    return location.startsWith(QLatin1String("sqlite:"), Qt::CaseInsensitive) ? location.mid(7) : location;
}

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

} // namespace

// A statement taken from the cache for one run; it goes back reset and without values, even when
// the run fails.
class SqliteDriver::Lease {
public:
    Lease(SqliteDriver& driver, const QString& sql) : driver_(driver), sql_(sql), statement_(driver.prepared(sql)) {}
    ~Lease()
    {
        if (statement_)
            driver_.statements_.giveBack(sql_, statement_);
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    SqliteDriver& driver_;
    const QString& sql_;
    sqlite3_stmt* statement_;
};

SqliteDriver::SqliteDriver(const QString& file, const dialect::ConnectionSettings& settings, OpenMode mode,
                           int busyTimeoutMs)
    : file_(file), busyTimeoutMs_(busyTimeoutMs), catalog_(dialect::SchemaCatalog::create(dialect::Target::Sqlite))
{
    try {
        open(mode);
        dataVersion_ = pragmaValue(QStringLiteral("data_version"));
        schemaVersion_ = pragmaValue(QStringLiteral("schema_version"));
        routines_ = dialect::prepareConnection(db_, settings, catalog_).routines;
    } catch (...) {
        statements_.clear();
        routines_.reset();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

DriverFactory::Engine SqliteDriver::engine()
{
    return {QStringLiteral("SQLite"), {QStringLiteral("sqlite:")}, true, [](DriverFactory::Request& request) {
                request.location = filePath(request.location);
                return std::unique_ptr<Driver>(std::make_unique<SqliteDriver>(
                    request.location, request.settings, request.create ? OpenMode::Create : OpenMode::Existing,
                    request.busyTimeoutMs));
            }};
}

SqliteDriver::~SqliteDriver()
{
    // The engine does not close a connection while statements of it are left.
    statements_.clear();
    routines_.reset();
    sqlite3_close_v2(db_);
}

void SqliteDriver::open(OpenMode mode)
{
    if (file_.isEmpty())
        throw DatabaseError(QStringLiteral("Database file name missing"), error::Kind::NotFound);
    const QFileInfo info(file_);
    if (mode == OpenMode::Existing && !info.isFile())
        throw DatabaseError(QStringLiteral("Database file not found: %1").arg(file_), error::Kind::NotFound);
    // SQLite takes an empty file for an empty database; an existing database is never empty.
    if (mode == OpenMode::Existing && info.size() == 0)
        throw DatabaseError(QStringLiteral("%1 is empty: not a database").arg(file_), error::Kind::NotADatabase);
    // One thread at a time uses a connection: no mutex around each of the engine's calls.
    const int rc = sqlite3_open_v2(file_.toUtf8().constData(), &db_,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (!db_)
        throw DatabaseError(QStringLiteral("Cannot allocate an SQLite connection"), error::Kind::Io);
    if (rc != SQLITE_OK) {
        const DatabaseError failed = lastError();
        throw DatabaseError(QStringLiteral("Cannot open %1: %2").arg(file_, failed.message()), error::Kind::Io,
                            failed.nativeCode());
    }
    sqlite3_extended_result_codes(db_, 1);
    // Our own wait for a writer on another connection.
    sqlite3_busy_timeout(db_, busyTimeoutMs_);
    // A file that is not a database only shows itself on the first read.
    execute(QStringLiteral("SELECT count(*) FROM sqlite_schema"), {}, nullptr);
    useWriteAheadLog();
    // Declared foreign keys hold, as on Oracle and PostgreSQL (SQLite leaves them unchecked
    // unless asked).
    execute(QStringLiteral("PRAGMA foreign_keys = ON"), {}, nullptr);
}

// Write-ahead logging: readers never wait for a writer, and a writer only for another writer. The
// mode stays with the file; a database in memory, or one this connection may only read, keeps its
// own.
void SqliteDriver::useWriteAheadLog()
{
    if (sqlite3_db_readonly(db_, "main") == 1)
        return;
    ResultSet journalMode;
    execute(QStringLiteral("PRAGMA journal_mode=WAL"), {}, &journalMode);
    const QString journal = journalMode.rows.isEmpty() ? QString() : journalMode.rows.first().value(0).toString();
    if (journal.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0
        && journal.compare(QLatin1String("memory"), Qt::CaseInsensitive) != 0)
        throw DatabaseError(QStringLiteral("%1: cannot use write-ahead logging (journal mode %2)").arg(file_, journal),
                            error::Kind::Io);
}

DatabaseError SqliteDriver::lastError(sqlite3_stmt* statement) const
{
    return SqliteErrors::last(db_, file_, busyTimeoutMs_, statement);
}

sqlite3_stmt* SqliteDriver::prepared(const QString& sql)
{
    if (sqlite3_stmt* kept = statements_.take(sql))
        return kept;
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(db_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr)
        != SQLITE_OK)
        throw lastError();
    return raw;
}

void SqliteDriver::bindAll(sqlite3_stmt* statement, const QVariantList& values) const
{
    for (int i = 0; i < values.size(); ++i)
        if (SqliteValues::bind(statement, i + 1, values.at(i)) != SQLITE_OK)
            throw lastError();
}

std::int64_t SqliteDriver::execute(const QString& sql, const QVariantList& values, ResultSet* rows)
{
    if (!rows)
        return step(sql, values, nullptr, nullptr);
    RowBuffer read;
    const std::int64_t changed = step(sql, values, rows, &read);
    read.moveRowsTo(rows->rows);
    return changed;
}

std::int64_t SqliteDriver::executeInto(const QString& sql, const QVariantList& values, ResultSet& header,
                                      RowBuffer& rows)
{
    return step(sql, values, &header, &rows);
}

std::int64_t SqliteDriver::step(const QString& sql, const QVariantList& values, ResultSet* header, RowBuffer* rows)
{
    Lease lease(*this, sql);
    sqlite3_stmt* raw = lease.get();
    if (!raw) // only blanks or a comment: nothing to run
        return 0;
    bindAll(raw, values);
    const auto totalBefore = sqlite3_total_changes64(db_);
    int rc = sqlite3_step(raw);
    // Columns are read after the first step: a kept statement is compiled again there when the
    // schema changed since, and "*" may stand for other columns now.
    if (header && (rc == SQLITE_ROW || rc == SQLITE_DONE))
        SqliteValues::describe(raw, *header);
    const int columns = sqlite3_column_count(raw);
    if (rows)
        rows->setColumns(columns);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(raw))
        if (rows)
            SqliteValues::appendRow(raw, columns, *rows);
    if (rc != SQLITE_DONE)
        throw lastError(raw);
    // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE across other kinds of
    // statement; the total only moves when this statement changed rows.
    return sqlite3_total_changes64(db_) == totalBefore ? 0 : sqlite3_changes64(db_);
}

void SqliteDriver::prepare(const QString& sql)
{
    Lease lease(*this, sql);
}

std::unique_ptr<DriverCursor> SqliteDriver::openCursor(const QString& sql, const QVariantList& values, ResultSet& header)
{
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        throw lastError();
    if (!raw)
        throw DatabaseError(QStringLiteral("Error creating cursor handle"));
    StatementPtr statement(raw);
    bindAll(raw, values);
    SqliteValues::describe(raw, header);
    return std::make_unique<SqliteCursor>(*this, statement.release());
}

qint64 SqliteDriver::pragmaValue(const QString& pragma)
{
    ResultSet value;
    execute(QStringLiteral("PRAGMA %1").arg(pragma), {}, &value);
    return value.rows.value(0).value(0).toLongLong();
}

// data_version moves only when another connection committed, so this connection's own DDL (which
// the translator writes into the catalogue itself) costs no reading.
std::shared_ptr<dialect::SchemaCatalog> SqliteDriver::catalog()
{
    try {
        const qint64 data = pragmaValue(QStringLiteral("data_version"));
        if (data != dataVersion_) {
            const qint64 schema = pragmaValue(QStringLiteral("schema_version"));
            if (schema != schemaVersion_)
                catalog_->load(db_);
            dataVersion_ = data;
            schemaVersion_ = schema;
        }
    } catch (const DatabaseError&) {
        // The file cannot be read now (another connection holds it): the catalogue stays as it
        // was, and the statement reports why.
    }
    return catalog_;
}

void SqliteDriver::reloadCatalog()
{
    schemaVersion_ = pragmaValue(QStringLiteral("schema_version"));
    catalog_->load(db_);
    routines_->registerAll();
}

Driver::Description SqliteDriver::description()
{
    return {QStringLiteral("SQLite"), QString::fromLatin1(sqlite3_libversion()), false};
}

bool SqliteDriver::beginRead()
{
    if (!sqlite3_get_autocommit(db_))
        return false;
    begin();
    return true;
}

void SqliteDriver::endRead()
{
    if (!sqlite3_get_autocommit(db_))
        commit();
}

} // namespace data
