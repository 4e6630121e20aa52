#include "platform/data/connection.h"

#include "platform/error/database_error.h"
#include "platform/data/database_location.h"
#include "platform/data/dialect/routine_registry.h"
#include "platform/data/dialect/connection_setup.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/postgres_backend.h"
#include "platform/data/postgres_cursor.h"
#include "platform/data/session.h"

#include <QAtomicInteger>
#include <QFileInfo>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>

#include <sqlite3.h>

#include <atomic>
#include <memory>
#include <utility>

namespace data {

namespace {

// Every live connection, so that a handle handed over by the host can be checked before use.
QSet<const void*>& liveConnections()
{
    static QSet<const void*> live;
    return live;
}

QString uniqueQtName()
{
    static QAtomicInteger<quint64> counter;
    return QStringLiteral("data.connection.%1").arg(++counter);
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(v.constData());
}

QString engineMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

std::atomic<int> busyTimeoutSetting{-1};

int busyTimeoutFromEnvironment()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("ERP_BUSY_TIMEOUT", &ok);
    return ok && ms >= 0 ? ms : Connection::kDefaultBusyTimeoutMs;
}

// The engine's error as a DatabaseError with its kind and extended code. A locked database names
// the file and how long this connection waited, so that the user knows which file is in use.
DatabaseError engineError(sqlite3* db, const QString& path)
{
    const int code = sqlite3_extended_errcode(db);
    switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return DatabaseError(QStringLiteral("database is locked: %1 is in use by another connection "
                                            "(waited %2 ms)").arg(path).arg(Connection::busyTimeout()),
                             error::Kind::Busy, code);
    case SQLITE_NOTADB:
        return DatabaseError(engineMessage(db),
                             error::Kind::NotADatabase, code);
    case SQLITE_CANTOPEN:
    case SQLITE_IOERR:
    case SQLITE_READONLY:
    case SQLITE_FULL:
        return DatabaseError(engineMessage(db), error::Kind::Io, code);
    default:
        return DatabaseError(engineMessage(db), error::Kind::Failed, code);
    }
}

void bindValue(sqlite3* db, sqlite3_stmt* stmt, int index, const QVariant& value)
{
    int rc = SQLITE_OK;
    if (value.isNull()) {
        rc = sqlite3_bind_null(stmt, index);
    } else {
        switch (value.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Bool:
            rc = sqlite3_bind_int64(stmt, index, value.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(stmt, index, value.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray bytes = value.toByteArray();
            rc = sqlite3_bind_blob64(stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                     SQLITE_TRANSIENT);
            break;
        }
        default: {
            const QByteArray text = value.toString().toUtf8();
            rc = sqlite3_bind_text64(stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                     SQLITE_TRANSIENT, SQLITE_UTF8);
        }
        }
    }
    if (rc != SQLITE_OK)
        throw DatabaseError(engineMessage(db), error::Kind::Failed, sqlite3_extended_errcode(db));
}

QVariant columnValue(sqlite3_stmt* stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_BLOB: {
        const void* data = sqlite3_column_blob(stmt, column);
        return QVariant(QByteArray(static_cast<const char*>(data), sqlite3_column_bytes(stmt, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt, column)));
    }
    }
}

void describeColumns(sqlite3_stmt* stmt, ResultSet& rows)
{
    const int count = sqlite3_column_count(stmt);
    for (int c = 0; c < count; ++c) {
        rows.columns << QString::fromUtf8(sqlite3_column_name(stmt, c));
        rows.declaredTypes << QString::fromUtf8(sqlite3_column_decltype(stmt, c));
    }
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
    : path_(path), settings_(settings), session_(&session), qtName_(uniqueQtName())
{
    try {
        open(mode);
    } catch (...) {
        release();
        throw;
    }
    liveConnections().insert(this);
}

Connection::~Connection()
{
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
    if (!handle || !liveConnections().contains(handle))
        return nullptr;
    return static_cast<Connection*>(const_cast<void*>(handle));
}

std::shared_ptr<dialect::SchemaCatalog> Connection::catalog() const
{
    return postgres_ ? postgres_->catalog() : dialect::SchemaCatalog::of(handle_);
}

void Connection::open(OpenMode mode)
{
    if (DatabaseLocation::isPostgres(path_)) {
        postgres_ = std::make_unique<PostgresBackend>(path_, settings_);
        return;
    }
    path_ = DatabaseLocation::sqlitePath(path_);
    if (path_.isEmpty())
        throw DatabaseError(QStringLiteral("Database file name missing"), error::Kind::NotFound);
    const QFileInfo file(path_);
    if (mode == OpenMode::Existing && !file.isFile())
        throw DatabaseError(QStringLiteral("Database file not found: %1").arg(path_), error::Kind::NotFound);
    // SQLite takes an empty file for an empty database; an existing database is never empty.
    if (mode == OpenMode::Existing && file.size() == 0)
        throw DatabaseError(QStringLiteral("%1 is empty: not a database").arg(path_), error::Kind::NotADatabase);
    qtDatabase_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), qtName_);
    if (!qtDatabase_.isValid())
        throw DatabaseError(QStringLiteral("The SQLite driver of Qt SQL is not available"));
    qtDatabase_.setDatabaseName(path_);
    if (!qtDatabase_.open())
        throw DatabaseError(qtDatabase_.lastError().text(), error::Kind::Io);
    handle_ = sqliteHandle(qtDatabase_);
    if (!handle_)
        throw DatabaseError(QStringLiteral("The database driver gave no SQLite handle"));
    // Our own wait for a writer on another connection, not whatever the driver defaults to.
    sqlite3_busy_timeout(handle_, busyTimeout());
    // A file that is not a database only shows itself on the first read.
    execute(QStringLiteral("SELECT count(*) FROM sqlite_schema"), {});
    // Write-ahead logging: readers never wait for a writer, and a writer only for another writer.
    // The mode stays with the file; a database in memory, or one this connection may only read,
    // keeps its own.
    if (sqlite3_db_readonly(handle_, "main") != 1) {
        ResultSet journalMode;
        execute(QStringLiteral("PRAGMA journal_mode=WAL"), {}, &journalMode);
        const QString journal = journalMode.rows.isEmpty() ? QString() : journalMode.rows.first().value(0).toString();
        if (journal.compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0
            && journal.compare(QLatin1String("memory"), Qt::CaseInsensitive) != 0)
            throw DatabaseError(QStringLiteral("%1: cannot use write-ahead logging (journal mode %2)").arg(path_, journal),
                                error::Kind::Io);
    }
    dialect::prepareConnection(handle_, settings_);
}

void Connection::release()
{
    // A statement left unfinished would keep the engine from closing the file.
    for (Cursor* cursor : std::exchange(cursors_, {}))
        cursor->finish();
    // The engine does not close a connection while statements of it are left.
    finalizeStatements();
    if (handle_)
        dialect::RoutineRegistry::releaseStatements(handle_);
    postgres_.reset();
    handle_ = nullptr;
    if (qtDatabase_.isValid())
        qtDatabase_.close();
    qtDatabase_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(qtName_);
}

// A statement taken from the cache for one run; it goes back reset and without values, even when
// the run fails.
class Connection::StatementLease {
public:
    StatementLease(Connection& connection, const QString& sql)
        : connection_(connection), sql_(sql), statement_(connection.takeStatement(sql))
    {
    }
    ~StatementLease()
    {
        if (!statement_)
            return;
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
        connection_.giveBack(sql_, statement_);
    }
    StatementLease(const StatementLease&) = delete;
    StatementLease& operator=(const StatementLease&) = delete;
    sqlite3_stmt* get() const { return statement_; }

private:
    Connection& connection_;
    const QString& sql_;
    sqlite3_stmt* statement_;
};

sqlite3_stmt* Connection::takeStatement(const QString& sql)
{
    if (auto it = statements_.find(sql); it != statements_.end()) {
        sqlite3_stmt* statement = it->statement;
        statements_.erase(it);
        return statement;
    }
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(handle_, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &raw, nullptr)
        != SQLITE_OK)
        throw engineError(handle_, path_);
    return raw;
}

void Connection::giveBack(const QString& sql, sqlite3_stmt* statement)
{
    if (!handle_ || statements_.contains(sql)) {
        sqlite3_finalize(statement);
        return;
    }
    if (statements_.size() >= kStatementCacheSize) {
        auto oldest = statements_.begin();
        for (auto it = statements_.begin(); it != statements_.end(); ++it)
            if (it->lastUse < oldest->lastUse)
                oldest = it;
        sqlite3_finalize(oldest->statement);
        statements_.erase(oldest);
    }
    statements_.insert(sql, CachedStatement{statement, ++useCounter_});
}

void Connection::finalizeStatements()
{
    for (const CachedStatement& cached : std::as_const(statements_))
        sqlite3_finalize(cached.statement);
    statements_.clear();
}

std::int64_t Connection::execute(const QString& sql, const QVariantList& values, ResultSet* rows)
{
    if (postgres_)
        return postgres_->execute(sql, values, rows);
    if (!handle_)
        throw DatabaseError(QStringLiteral("Connection is closed"), error::Kind::InvalidState);
    StatementLease lease(*this, sql);
    sqlite3_stmt* raw = lease.get();
    if (!raw) // only blanks or a comment: nothing to run
        return 0;
    for (int i = 0; i < values.size(); ++i)
        bindValue(handle_, raw, i + 1, values.at(i));
    const auto totalBefore = sqlite3_total_changes64(handle_);
    int rc = sqlite3_step(raw);
    // Columns are read after the first step: a kept statement is compiled again there when the
    // schema changed since, and "*" may stand for other columns now.
    if (rows && (rc == SQLITE_ROW || rc == SQLITE_DONE))
        describeColumns(raw, *rows);
    const int columns = sqlite3_column_count(raw);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(raw)) {
        if (!rows)
            continue;
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << columnValue(raw, c);
        rows->rows << row;
    }
    if (rc != SQLITE_DONE)
        throw engineError(handle_, path_);
    // sqlite3_changes keeps the count of the last INSERT/UPDATE/DELETE across other kinds of
    // statement; the total only moves when this statement changed rows.
    return sqlite3_total_changes64(handle_) == totalBefore ? 0 : sqlite3_changes64(handle_);
}

std::unique_ptr<Connection::Cursor> Connection::openCursor(const QString& sql, const QVariantList& values,
                                                           ResultSet& header)
{
    if (postgres_) {
        std::unique_ptr<Cursor> cursor(new Cursor(postgres_->openCursor(sql, values, header)));
        cursors_ << cursor.get();
        cursor->connection_ = this;
        return cursor;
    }
    if (!handle_)
        throw DatabaseError(QStringLiteral("Connection is closed"));
    sqlite3_stmt* raw = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(handle_, text.constData(), int(text.size()), &raw, nullptr) != SQLITE_OK)
        throw DatabaseError(engineMessage(handle_));
    if (!raw)
        throw DatabaseError(QStringLiteral("Error creating cursor handle"));
    StatementPtr stmt(raw);
    for (int i = 0; i < values.size(); ++i)
        bindValue(handle_, raw, i + 1, values.at(i));
    describeColumns(raw, header);
    std::unique_ptr<Cursor> cursor(new Cursor(*this, stmt.release()));
    cursors_ << cursor.get();
    return cursor;
}

Connection::Cursor::Cursor(Connection& connection, sqlite3_stmt* stmt) : connection_(&connection), stmt_(stmt) {}

Connection::Cursor::Cursor(std::unique_ptr<PostgresCursor> postgres)
    : connection_(nullptr), stmt_(nullptr), postgres_(std::move(postgres))
{
}

Connection::Cursor::~Cursor() { finish(); }

bool Connection::Cursor::done() const { return postgres_ ? postgres_->done() : stmt_ == nullptr; }

void Connection::Cursor::finish()
{
    if (postgres_)
        postgres_->finish();
    if (stmt_)
        sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    if (connection_)
        connection_->cursors_.removeOne(this);
    connection_ = nullptr;
}

bool Connection::Cursor::fetch(int count, QList<QVariantList>& rows)
{
    if (postgres_) {
        const bool more = postgres_->fetch(count, rows);
        if (!more)
            finish();
        return more;
    }
    if (!stmt_)
        return false;
    const int columns = sqlite3_column_count(stmt_);
    for (int read = 0; read < count; ++read) {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_DONE) {
            finish();
            return false;
        }
        if (rc != SQLITE_ROW) {
            const QString message = engineMessage(sqlite3_db_handle(stmt_));
            finish();
            throw DatabaseError(message);
        }
        QVariantList row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row << columnValue(stmt_, c);
        rows << row;
    }
    return true;
}

} // namespace data
