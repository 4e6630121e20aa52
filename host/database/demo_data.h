#pragma once

#include "host/database/host_database_export.h"

#include <QByteArray>

namespace data {
class Connection;
}
namespace ui {
class Progress;
}

namespace hostdb {

// The demo data set: three companies (1 with a logo, 2 with an accented lower-case name),
// users and their companies, carriers, drivers, vehicles, customers with delivery places,
// postal codes, cities and phones, manifests with orders, invoices and items (kits among
// them), receivables, freight bills of company 1 covering every branch of the print layouts,
// accounting entries and the inconsistencies the database finds in them.
//
// Scale N adds N - 1 generated blocks of manifests (with their orders, invoices, items and
// receivables) and freight bills, dated after the hand-written rows, for benchmarks.
class ERP_HOSTDB_EXPORT DemoData {
public:
    // Generated per block of the scale.
    static constexpr int manifestsPerBlock = 20;
    static constexpr int invoicesPerManifest = 5;
    static constexpr int freightBillsPerBlock = 200;

    explicit DemoData(data::Connection& connection) : connection_(connection) {}

    // Writes every row on the connection (inside the caller's transaction); the database's
    // routines must be loaded on it (the accounting inconsistencies are recorded by them).
    // A progress counts the hand-written set and each generated block.
    void write(int scale = 1, ui::Progress* progress = nullptr);

    // The company logo stored for company 1: a small Windows bitmap.
    static QByteArray logoBitmap();

private:
    void writeReferenceData();
    void writeParties();
    void writeSales();
    void writeFreightBills();
    void writeAccounting();
    void writeScaledBlock(int block);

    data::Connection& connection_;
};

} // namespace hostdb
