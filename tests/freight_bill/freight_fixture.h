#pragma once

#include "host/freight_bill_window.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/matrix/page_collector.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QString>
#include <QVariantHash>

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace freighttest {

// One item as a layout placed it, for comparing whole pages.
struct Placed {
    int line;
    int column;
    QString align;  // "left" / "right"
    QString pitch;  // "default", "10", "17"
    QString text;
    bool operator==(const Placed&) const = default;
};
void PrintTo(const Placed& p, std::ostream* os);

std::vector<Placed> placed(const matrix::Page& page);
// The text placed at this line and column of the page, if any.
std::optional<QString> textAt(const matrix::Page& page, int line, int column);
const matrix::Item* itemAt(const matrix::Page& page, int line, int column);

// A database with the schema, company 1, the billing kinds, two rural properties with postal
// codes and one without, and no freight bill; bills and receivables are added per test. The
// host's freight bill window lists it (company 1, every date, every status), the library's
// database Data_Base runs on the same connection, and RDprint1 writes ESC/P to a buffer while
// a collector keeps the pages.
class FreightFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // An ordinary bill of company 1, issued 05/03/2024, status "P", with these fields changed.
    void addBill(int numero, const QVariantHash& fields = {});
    // A receivable of billing type tipo ("CO", "AV", ...) linked to the invoice.
    void addReceivable(qint64 invoice, const QString& tipo);

    void refresh();
    // Selects the bills by number, in this order.
    void select(std::initializer_list<qint64> numeros);
    void print(host::FreightBillWindow::Layout layout);
    // Lists, selects and prints one bill; returns its page.
    const matrix::Page& printOne(int numero, host::FreightBillWindow::Layout layout);

    const std::vector<matrix::Page>& pages() const { return collector_.pages(); }

    testsupport::TempDir dir_;
    QString path_;
    std::unique_ptr<data::Connection> connection_;
    std::unique_ptr<data::Database> libraryDatabase_;
    std::unique_ptr<host::FreightBillWindow> window_;
    matrix::PageCollector collector_;
    QBuffer escp_;
};

} // namespace freighttest
