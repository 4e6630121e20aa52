#pragma once

#include "host/database/sql_runner.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/report/device.h"
#include "platform/report/display_list.h"
#include "tests/support/temp_dir.h"

#include <QList>
#include <QVariantHash>

#include <memory>
#include <vector>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace mapatest {

// A private copy of the demo database (created once per test program) with the library's
// Data_Base attached to a connection on it, company 1 current.
class MapaDb {
public:
    MapaDb();
    ~MapaDb();

    const QString& path() const { return path_; }
    data::Connection& connection() { return *connection_; }
    void run(const QString& sql, const QVariantHash& params = {});
    QList<QVariantHash> rows(const QString& sql, const QVariantHash& params = {});
    void setEmpresa(int company);

    // Copies an invoice with its order, order items, loaded lots and invoice items under new keys
    // (key + offset, number + offset), on the same manifest.
    void cloneInvoice(qint64 invoice, qint64 offset);

private:
    testsupport::TempDir dir_;
    QString path_;
    std::unique_ptr<data::Connection> connection_;
    std::unique_ptr<data::Database> database_;
    std::unique_ptr<hostdb::SqlRunner> sql_;
};

// Keeps every page a print run produces.
class Pages : public report::Device {
public:
    void addPage(report::Page&& page) override { pages.push_back(std::move(page)); }
    std::vector<report::Page> pages;
};

// The text runs of a page, optionally only those of one band.
std::vector<const report::TextRun*> runs(const report::Page& page, const QString& band = {});
QStringList texts(const report::Page& page, const QString& band);
// Every text of every page, pages one after another.
QStringList allTexts(const std::vector<report::Page>& pages);
// The page (from 1) where a text is first printed; 0 when nowhere.
int pageOf(const std::vector<report::Page>& pages, const QString& text);

} // namespace mapatest
