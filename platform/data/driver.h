#pragma once

#include "platform/data/data_export.h"

#include "platform/data/result_set.h"

#include <QString>
#include <QVariantList>

#include <cstdint>
#include <memory>

namespace data {

namespace dialect {
class SchemaCatalog;
}

class DriverCursor;
class RowBuffer;

// One engine under the data layer's kernel (Connection, Query, StatementRunner): a connection to
// that engine, opened by the driver's constructor and closed by its destructor. A driver owns its
// connection's state (what the dialect knows of the database, prepared statements, settings) and
// answers in the engine-neutral forms of the kernel: values bound as Qt gives them and read back as
// qint64, double, QString, QByteArray or null; errors as DatabaseError with a kind, the engine's own
// code and, where Oracle has one, the ORA number. Statements reach a driver already in its engine's
// SQL, as the dialect writes it for the driver's catalog.
class ERP_DATA_EXPORT Driver {
public:
    // What the host shows about the engine ("SQLite", "3.40.1", false).
    struct Description {
        QString engine;
        QString version;
        bool server = false;
    };

    virtual ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs one statement with its values; when rows is given, the statement's columns and rows go
    // there. Returns the rows it inserted, updated or deleted. Raises DatabaseError.
    virtual std::int64_t execute(const QString& sql, const QVariantList& values, ResultSet* rows) = 0;
    // The same with the rows held flat: the columns go to `header`, the rows to `rows` (its width
    // set to the columns). A driver that can read straight into the buffer does; this one copies.
    virtual std::int64_t executeInto(const QString& sql, const QVariantList& values, ResultSet& header,
                                     RowBuffer& rows);
    // Checks that the engine takes the statement and keeps what it can of it for the runs to come.
    // Raises DatabaseError when the engine refuses it.
    virtual void prepare(const QString& sql) = 0;
    // Starts a statement whose rows are read through the cursor; its columns go to `header`.
    virtual std::unique_ptr<DriverCursor> openCursor(const QString& sql, const QVariantList& values,
                                                     ResultSet& header) = 0;

    // What the dialect knows of the database: its engine, tables and routines.
    virtual std::shared_ptr<dialect::SchemaCatalog> catalog() = 0;
    // Reads the catalogue again from the database (after DDL that did not go through the
    // translator), and makes the database's routines this connection's functions.
    virtual void reloadCatalog() = 0;

    // Transactions: a savepoint taken outside a transaction opens one, its release commits it.
    // By default they are the SQL statements both engines share (BEGIN, COMMIT, SAVEPOINT name,
    // ...), run through execute(); a driver whose engine speaks otherwise overrides them.
    virtual void begin();
    virtual void commit();
    virtual void rollback();
    virtual void savepoint(const QString& name);
    virtual void releaseSavepoint(const QString& name);
    virtual void rollbackToSavepoint(const QString& name);
    // Begins a transaction that only reads, when none is open and the engine gains from one (a
    // file's read lock kept over many reads); false when it began none.
    virtual bool beginRead() = 0;
    // Ends the read transaction beginRead began, when it is still open.
    virtual void endRead() = 0;

    virtual Description description() = 0;

protected:
    Driver() = default;
};

} // namespace data
