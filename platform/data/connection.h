#pragma once

#include "platform/data/data_export.h"

#include "platform/data/dialect/connection_setup.h"
#include "platform/data/result_set.h"

#include "platform/data/driver.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <memory>

namespace data {

namespace dialect {
class SchemaCatalog;
}

class DriverCursor;
class RowBuffer;
class Session;

// An open connection to a database: an SQLite file or, for a postgresql:// location (see
// DatabaseLocation), a PostgreSQL server with orafce, each through its Driver. The host opens one and hands its address to the library as the database
// handle; a database component opens one of its own when nothing is attached. Every fresh
// connection is prepared for the library's SQL dialect (functions, the database's routines,
// per-connection tables) before it is used. Statements take ?1, ?2, ... on SQLite and $1, $2, ...
// on PostgreSQL, as the dialect writes them for the connection's catalog.
class ERP_DATA_EXPORT Connection {
public:
    enum class OpenMode { Existing, Create };

    // A statement whose rows are read a few at a time, so that a grid over a large result
    // reads only what it shows. Closing the connection ends every cursor still open on it.
    class Cursor {
    public:
        ~Cursor();
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;
        // Appends up to `count` more rows; false once the statement has no more rows. Raises
        // DatabaseError with the engine's message when reading fails (the cursor then ends).
        bool fetch(int count, QList<QVariantList>& rows);
        // The same into a flat buffer, whose width is set to the statement's columns.
        bool fetch(int count, RowBuffer& rows);
        bool done() const;

    private:
        friend class Connection;
        Cursor(Connection& connection, std::unique_ptr<DriverCursor> cursor, int columns);
        void finish();
        Connection* connection_;
        std::unique_ptr<DriverCursor> cursor_;
        int columns_;
    };

    // Raises DatabaseError when the file is missing or empty (OpenMode::Existing), cannot be
    // opened, or the connection cannot be prepared. Every connection uses write-ahead logging.
    Connection(const QString& path, const dialect::ConnectionSettings& settings,
               OpenMode mode = OpenMode::Existing);
    Connection(const QString& path, const dialect::ConnectionSettings& settings, OpenMode mode, Session& session);
    // The same, for a connection whose only setting is the user name.
    Connection(const QString& path, const QString& userName, OpenMode mode = OpenMode::Existing);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // How long a statement waits for another connection's lock before it fails with a Busy
    // error naming the file: $ERP_BUSY_TIMEOUT (milliseconds) when set, else 5 s. Applies to
    // connections opened afterwards; each keeps the value it opened with.
    static constexpr int kDefaultBusyTimeoutMs = 5000;
    static int busyTimeout();
    static void setBusyTimeout(int ms); // a negative value restores the default

    // The live connection at this address, or null when the address is not one (a stale or
    // foreign pointer is never dereferenced).
    static Connection* fromHandle(const void* handle);

    const QString& path() const { return path_; }
    const dialect::ConnectionSettings& settings() const { return settings_; }
    const QString& userName() const { return settings_.userName; }
    Session& session() const { return *session_; }
    // What the dialect knows of this connection's database (its engine, tables and routines).
    std::shared_ptr<dialect::SchemaCatalog> catalog() const;
    // Reads the catalogue again from the database, after DDL that did not go through the
    // translator, and makes the database's routines (as stored now) this connection's functions.
    void reloadCatalog();
    // The engine, its version and whether it is a server.
    Driver::Description engine() const;
    // The engine's side of the connection (tests and tools that observe the engine itself).
    Driver& driver() const;

    // Runs one statement with values for ?1, ?2, ... ($1, $2, ... on PostgreSQL). When rows is
    // given, the statement's columns and rows are stored there. Returns the number of rows the
    // statement inserted, updated or deleted. Raises DatabaseError with the engine's message when
    // it fails. Prepared statements are kept per text (the least recently used go first), so a
    // statement run again with new values is not prepared again.
    std::int64_t execute(const QString& sql, const QVariantList& values, ResultSet* rows = nullptr);
    // The same with the rows held flat: the columns go to `header`, the rows to `rows`.
    std::int64_t executeInto(const QString& sql, const QVariantList& values, ResultSet& header, RowBuffer& rows);
    // Checks that the engine takes the statement, before any run; raises DatabaseError when not.
    void prepare(const QString& sql);
    // Prepares one statement with values for ?1, ?2, ... and describes its columns in `header`;
    // its rows are read through the cursor. Raises DatabaseError when it cannot be prepared.
    std::unique_ptr<Cursor> openCursor(const QString& sql, const QVariantList& values, ResultSet& header);

    // Transactions; a savepoint taken outside a transaction opens one, and its release commits it.
    void begin();
    void commit();
    void rollback();
    void savepoint(const QString& name);
    void releaseSavepoint(const QString& name);
    void rollbackToSavepoint(const QString& name);

    static constexpr int kStatementCacheSize = 64;

private:
    Driver& open() const;
    void release();

    QString path_;
    dialect::ConnectionSettings settings_;
    Session* session_;
    std::unique_ptr<Driver> driver_;
    QList<Cursor*> cursors_;
};

} // namespace data
