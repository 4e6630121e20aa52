#pragma once

#include "host/database/host_database_export.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>

namespace data {
class Connection;
}

namespace hostdb {

// Inserts rows into one table: the Oracle INSERT is written, translated and checked by the engine
// once, then run for every row with that row's values, given in the order of the columns (the
// connection keeps the statement prepared between rows).
class ERP_HOSTDB_EXPORT TableWriter {
public:
    TableWriter(data::Connection& connection, const QString& table, const QStringList& columns);
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    void add(const QVariantList& row);
    void addAll(const QList<QVariantList>& rows);
    std::int64_t count() const { return count_; }

private:
    struct Step {
        QString sql;
        QList<int> columnOfParameter; // for ?k, the row's value that goes there
    };

    void run(const Step& step, const QVariantList& row);

    data::Connection& connection_;
    QString table_;
    int columnCount_;
    QList<Step> steps_;
    std::int64_t count_ = 0;
};

} // namespace hostdb
