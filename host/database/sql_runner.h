#pragma once

#include "host/database/host_database_export.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace data {
class Connection;
struct ResultSet;
}

namespace hostdb {

// Runs Oracle SQL on one open connection through the data layer's statement runner (the same
// path as data::Query). Values are given by position for the parameters :1, :2, ... or by name.
class ERP_HOSTDB_EXPORT SqlRunner {
public:
    explicit SqlRunner(data::Connection& connection) : connection_(connection) {}

    data::Connection& connection() const { return connection_; }

    // Values for ":1", ":2", ... (index 0 is ":1"); dates (QDate, QDateTime) go to the engine as
    // the data layer stores them (data::StoredDate). Returns the rows changed by all statements
    // together; the rows of the last statement go to rows.
    std::int64_t run(const QString& oracleSql, const QVariantList& values = {},
                     data::ResultSet* rows = nullptr);
    std::int64_t run(const QString& oracleSql, const QVariantHash& namedValues,
                     data::ResultSet* rows = nullptr);

    // First column of the first row of a query, null when it returns no row.
    QVariant scalar(const QString& oracleSql, const QVariantList& values = {});

    // BEGIN / COMMIT / ROLLBACK of the connection's transaction.
    void begin();
    void commit();
    void rollback() noexcept;

private:
    data::Connection& connection_;
};

} // namespace hostdb
