#pragma once

#include "platform/data/data_export.h"
#include "platform/data/driver.h"
#include "platform/data/driver_factory.h"

#include "platform/data/dialect/connection_setup.h"
#include "platform/data/sqlite/sqlite_statement_cache.h"
#include "platform/error/database_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace data {

namespace dialect {
class RoutineRegistry;
}

// A database file through SQLite itself: write-ahead logging, declared foreign keys enforced, the
// connection's own busy timeout, the dialect's functions, routines and per-connection tables
// registered on it. Statements take ?1, ?2, ... and are kept prepared per text
// (SqliteStatementCache). The connection's catalogue is its own, read again when another
// connection changed the file's schema.
class ERP_DATA_EXPORT SqliteDriver : public Driver {
public:
    enum class OpenMode { Existing, Create };
    static constexpr int kStatementCacheSize = 64;

    // `file` is a path (":memory:" for a database in memory). Raises DatabaseError when the file
    // is missing or empty (OpenMode::Existing), cannot be opened, is no database or cannot be
    // prepared for the dialect.
    SqliteDriver(const QString& file, const dialect::ConnectionSettings& settings, OpenMode mode, int busyTimeoutMs);
    ~SqliteDriver() override;
    // The engine as DriverFactory installs it: files, and locations written "sqlite:FILE".
    static DriverFactory::Engine engine();

    std::int64_t execute(const QString& sql, const QVariantList& values, ResultSet* rows) override;
    std::int64_t executeInto(const QString& sql, const QVariantList& values, ResultSet& header,
                             RowBuffer& rows) override;
    void prepare(const QString& sql) override;
    std::unique_ptr<DriverCursor> openCursor(const QString& sql, const QVariantList& values,
                                             ResultSet& header) override;
    std::shared_ptr<dialect::SchemaCatalog> catalog() override;
    void reloadCatalog() override;
    bool beginRead() override;
    void endRead() override;
    Description description() override;

    // The connection's last error as the kernel's (the file and wait named for a lock), raised by
    // `statement` when given.
    DatabaseError lastError(sqlite3_stmt* statement = nullptr) const;
    int busyTimeout() const { return busyTimeoutMs_; }
    sqlite3* handle() const { return db_; }

private:
    class Lease;

    void open(OpenMode mode);
    qint64 pragmaValue(const QString& pragma);
    void useWriteAheadLog();
    sqlite3_stmt* prepared(const QString& sql);
    void bindAll(sqlite3_stmt* statement, const QVariantList& values) const;
    // Runs the statement; its columns go to header and its rows to rows, each when given.
    std::int64_t step(const QString& sql, const QVariantList& values, ResultSet* header, RowBuffer* rows);

    QString file_;
    int busyTimeoutMs_;
    sqlite3* db_ = nullptr;
    SqliteStatementCache statements_{kStatementCacheSize};
    std::shared_ptr<dialect::SchemaCatalog> catalog_;
    // The database's routines as this connection's functions, translated for catalog_.
    std::unique_ptr<dialect::RoutineRegistry> routines_;
    // The file's versions when the catalogue was last compared with it: data_version moves when
    // another connection committed, schema_version when the schema changed.
    qint64 dataVersion_ = 0;
    qint64 schemaVersion_ = 0;
};

} // namespace data
