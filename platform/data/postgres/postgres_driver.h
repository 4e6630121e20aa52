#pragma once

#include "platform/data/data_export.h"

#include "platform/data/dialect/connection_setup.h"
#include "platform/data/driver.h"
#include "platform/data/driver_factory.h"
#include "platform/data/postgres/postgres_statement_cache.h"
#include "platform/data/postgres/postgres_values.h"
#include "platform/data/result_set.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>

struct pg_conn;
struct pg_result;

namespace data {

namespace dialect {
class SchemaCatalog;
}

class PostgresCursor;

// A connection to a PostgreSQL server through libpq, prepared for the library's SQL: orafce's
// functions first on the search path, the session's settings and temporary tables, and the
// database's catalog for the translator. Statements take $1, $2, ... values; rows come back as the
// SQLite driver gives them. A statement savepoint taken outside a transaction opens one (and its
// release commits it), as SQLite does.
class ERP_DATA_EXPORT PostgresDriver : public Driver {
public:
    // Raises DatabaseError (the location's password masked) when the server cannot be reached,
    // refuses the login, or the database lacks orafce.
    PostgresDriver(const QString& location, const dialect::ConnectionSettings& settings);
    ~PostgresDriver() override;
    // The engine as DriverFactory installs it: postgresql:// and postgres:// locations.
    static DriverFactory::Engine engine();

    std::int64_t execute(const QString& sql, const QVariantList& values, ResultSet* rows) override;
    std::int64_t executeInto(const QString& sql, const QVariantList& values, ResultSet& header,
                             RowBuffer& rows) override;
    void prepare(const QString& sql) override;
    std::unique_ptr<DriverCursor> openCursor(const QString& sql, const QVariantList& values,
                                             ResultSet& header) override;
    std::shared_ptr<dialect::SchemaCatalog> catalog() override { return catalog_; }
    // Reads the catalog again from the server and makes the database's routines (SYS_ROUTINE)
    // functions of this session.
    void reloadCatalog() override;
    bool beginRead() override;
    void endRead() override;
    Description description() override;
    const QString& location() const { return location_; }
    pg_conn* handle() const { return connection_; }

    struct ResultDeleter {
        void operator()(pg_result* result) const;
    };
    using Result = std::unique_ptr<pg_result, ResultDeleter>;
    // Runs one statement; raises DatabaseError when it fails.
    Result run(const QString& sql, const QVariantList& values = {});
    void forget(PostgresCursor* cursor);
    // Waits for what a cursor opened in one round trip left the server doing (the commit that
    // keeps its rows); every exchange with the server does this first.
    void settle();
    // Runs a statement without values (a FETCH) and appends its rows as they arrive; its columns
    // go to `header` when given. Returns the rows read; raises DatabaseError.
    int fetchRows(const QByteArray& statement, RowBuffer& rows, ResultSet* header = nullptr);

private:
    void readCatalog();
    void installRoutines();
    void connect();
    void prepareSession(const dialect::ConnectionSettings& settings);
    void requireOrafce();
    bool emulatedSavepoint(const QString& sql);
    bool checkedRole(const QString& sql);
    bool inTransaction();
    bool declareInOneTrip(const QString& declare, const QString& name, const QVariantList& values, ResultSet& header,
                          RowBuffer& ahead);
    static bool hasUntypedValue(const QVariantList& values);
    static bool isTransactionControl(const QString& sql);
    static bool isReusable(const QString& sql);
    Result runPrepared(const QByteArray& text, const PostgresValues::Parameters& parameters);
    void deallocate(const QByteArray& name);
    Result runAtomically(const QString& sql, const QVariantList& values);
    Result runStatement(const QString& sql, const QVariantList& values);
    Result runTyped(const QString& sql, PostgresValues::Parameters& parameters, const std::function<bool()>& recover);
    bool readAsNumber(PostgresValues::Parameters& parameters, int index);
    static bool succeeded(const Result& result);
    static QByteArray inputRefused(const pg_result* result);

    QString location_;
    pg_conn* connection_ = nullptr;
    std::shared_ptr<dialect::SchemaCatalog> catalog_;
    QList<PostgresCursor*> cursors_;
    QList<QVariantList> routines_;
    QString openingSavepoint_; // the savepoint that opened the current transaction
    quint64 cursorCounter_ = 0;
    bool settlePending_ = false;         // a commit left running by declareInOneTrip
    PostgresCursor* settling_ = nullptr; // the cursor that commit keeps the rows of
    PostgresStatementCache statements_;
};

} // namespace data
