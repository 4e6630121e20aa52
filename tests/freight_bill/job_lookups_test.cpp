// What a print job asks the database: the billing types of all its bills before the first page
// (one statement per run of near invoice keys), each rural property once, every read inside one
// read transaction; the pages the same as bill by bill. And the list of a few bills narrowed to the
// days they were issued on.
#include "tests/freight_bill/freight_fixture.h"

#include "printing/freight_bill/corvelo_layout.h"

#include "platform/data/sqlite/sqlite_driver.h"

#include <sqlite3.h>

namespace freighttest {
namespace {

using Layout = host::FreightBillWindow::Layout;

// Counts the statements the engine starts whose text names a table, and notes whether each read of
// the rural property ran inside a transaction.
class JobLookups : public FreightFixture {
protected:
    sqlite3* engine() { return dynamic_cast<data::SqliteDriver&>(connection_->driver()).handle(); }

    void SetUp() override
    {
        FreightFixture::SetUp();
        sqlite3_trace_v2(engine(), SQLITE_TRACE_STMT, &JobLookups::traced, this);
        window_->Q_PropriedadeRural->setAfterOpen(
            [this](data::Query&) { propertyReadsInTransaction_ << !sqlite3_get_autocommit(engine()); });
    }
    void TearDown() override
    {
        sqlite3_trace_v2(engine(), 0, nullptr, nullptr);
        FreightFixture::TearDown();
    }

    int statementsOn(const char* table) const { return statements_.filter(QLatin1String(table)).size(); }

    void printAll(Layout layout)
    {
        refresh();
        window_->selectAll();
        statements_.clear();
        print(layout);
    }

    QStringList statements_;
    QList<bool> propertyReadsInTransaction_;

private:
    static int traced(unsigned, void* self, void*, void* sql)
    {
        static_cast<JobLookups*>(self)->statements_ << QString::fromUtf8(static_cast<const char*>(sql));
        return 0;
    }
};

// The "X" of line 17: its column says the billing type (AV or not) with who pays.
int markColumn(const matrix::Page& page)
{
    for (int column : {24, 30, 50, 57})
        if (textAt(page, 17, column))
            return column;
    return 0;
}

TEST_F(JobLookups, BillingTypesAreReadOnceForTheJobAndMarkEachBillAsItsOwnLookUpWould)
{
    // Invoices 500-529 close together, 9000 far from them; every third without receivables.
    QList<qint64> invoices;
    for (int k = 0; k < 30; ++k)
        invoices << 500 + k;
    invoices << 9000;
    for (int k = 0; k < invoices.size(); ++k) {
        addBill(2000 + k, {{"SEQUENCIAL_NOTA_SAIDA_FRETE", invoices[k]}, {"QUEMPAGA", k % 2}});
        if (k % 3 == 1)
            addReceivable(invoices[k], QStringLiteral("CO"));
        else if (k % 3 == 2)
            addReceivable(invoices[k], QStringLiteral("CA"));
    }
    printAll(Layout::Corvelo);

    ASSERT_EQ(pages().size(), size_t(invoices.size()));
    // One statement for the run 500-529, one for 9000: never one per bill.
    EXPECT_EQ(statementsOn("ORVEL_FIN__ESPECIE_COBRANCA"), 2);
    for (int k = 0; k < invoices.size(); ++k) {
        const bool cash = ObtemTipoCobranca(double(invoices[k])) == QLatin1String("AV");
        const bool paid = k % 2 == 0;
        EXPECT_EQ(markColumn(pages()[k]), cash ? (paid ? 24 : 30) : (paid ? 50 : 57)) << "bill " << 2000 + k;
    }
}

TEST_F(JobLookups, EachRuralPropertyIsReadOnceInsideOneReadTransaction)
{
    // Ten bills over two properties: sender 801 on every bill, addressee 802 on every other one.
    for (int k = 0; k < 10; ++k) {
        QVariantHash fields{{"PROPRIEDADE_RURAL_REMETENTE", 1}, {"ID_PROPRIEDADE_REMETENTE", 801}};
        if (k % 2) {
            fields.insert(QStringLiteral("PROPRIEDADE_RURAL_DESTINATARIO"), 1);
            fields.insert(QStringLiteral("ID_PROPRIEDADE_DESTINATARIO"), 802);
        }
        addBill(3000 + k, fields);
    }
    for (Layout layout : {Layout::Corvelo, Layout::Tamiral}) {
        collector_ = {};
        propertyReadsInTransaction_.clear();
        printAll(layout);
        ASSERT_EQ(pages().size(), 10u);
        EXPECT_EQ(statementsOn("FROM ORVEL_FIN__PROPRIEDADE_RURAL"), 2);
        EXPECT_EQ(propertyReadsInTransaction_, QList<bool>({true, true}));
        // Every page still carries its parties' property: the sender's city comes from 801's
        // postal code, the second bill's addressee registration from 802.
        const int senderCity = layout == Layout::Corvelo ? 12 : 11;
        const int senderCityLine = layout == Layout::Corvelo ? 10 : 13;
        for (const matrix::Page& page : pages())
            EXPECT_EQ(textAt(page, senderCityLine, senderCity), QStringLiteral("JUSSARA"));
        const auto registration = layout == Layout::Corvelo ? textAt(pages()[1], 11, 80) : textAt(pages()[1], 22, 11);
        EXPECT_EQ(registration, QStringLiteral("254778899"));
        // The job's transaction ends with it.
        EXPECT_TRUE(sqlite3_get_autocommit(engine()));
    }
}

TEST_F(JobLookups, AJobInsideTheCallersTransactionLeavesItOpen)
{
    addBill(4000, {{"PROPRIEDADE_RURAL_REMETENTE", 1}, {"ID_PROPRIEDADE_REMETENTE", 801}});
    connection_->execute(QStringLiteral("BEGIN"), {});
    printAll(Layout::Tamiral);
    EXPECT_EQ(pages().size(), 1u);
    EXPECT_FALSE(sqlite3_get_autocommit(engine()));
    connection_->execute(QStringLiteral("ROLLBACK"), {});
}

TEST_F(JobLookups, AFewBillsAreListedForTheDaysTheyWereIssuedOn)
{
    const auto day = [](int d, int hour = 0) { return QDateTime(QDate(2024, 3, d), QTime(hour, 0)); };
    // 5001 on the 1st, 5002 on the 3rd late in the day, 5003 on the 9th; 6000 of another company.
    addBill(5001, {{"DATA_EMISSAO", day(1)}});
    addBill(5002, {{"DATA_EMISSAO", day(3, 15)}});
    addBill(5003, {{"DATA_EMISSAO", day(9)}});
    addBill(6000, {{"DATA_EMISSAO", day(2)}, {"CODIGO_EMPRESA", 2}});
    struct Case {
        QList<qint64> bills;
        QDate from;
        QDate to;
        int listed;
    };
    const Case cases[] = {
        {{5002}, {2024, 3, 3}, {2024, 3, 4}, 1},       // a day after the last, for its time of day
        {{5003, 5001}, {2024, 3, 1}, {2024, 3, 10}, 3}, // the days between are listed too
        {{7000}, {1900, 1, 1}, {2999, 12, 31}, 3},      // no such bill: the period stays
    };
    for (const Case& c : cases) {
        window_->setPeriod(QDate(1900, 1, 1), QDate(2999, 12, 31));
        window_->narrowPeriodTo(c.bills);
        SCOPED_TRACE(c.bills.first());
        EXPECT_EQ(window_->ZiriroDateTimeEdit1->date(), c.from);
        EXPECT_EQ(window_->ZiriroDateTimeEdit2->date(), c.to);
        refresh();
        EXPECT_EQ(window_->Q_Fretes->recordCount(), c.listed);
    }
    // Within a period given, never beyond it.
    window_->setPeriod(QDate(2024, 3, 2), QDate(2024, 3, 3));
    window_->narrowPeriodTo({5001, 5003});
    EXPECT_EQ(window_->ZiriroDateTimeEdit1->date(), QDate(2024, 3, 2));
    EXPECT_EQ(window_->ZiriroDateTimeEdit2->date(), QDate(2024, 3, 3));
}

} // namespace
} // namespace freighttest

namespace freighttest {
namespace {

// A headless job lets the window go after it: the list read after the print is not searched for
// the bills selected before, and it reads only the rows a grid would show.
TEST_F(JobLookups, WithoutAKeptSelectionTheListAfterThePrintIsReadOnlyAsFarAsShown)
{
    for (int k = 0; k < 450; ++k)
        addBill(7000 + k);
    window_->setKeepsSelectionAfterPrint(false);
    printAll(Layout::Tamiral);
    EXPECT_EQ(pages().size(), 450u);
    EXPECT_EQ(window_->selectedCount(), 0);
    EXPECT_EQ(window_->Q_Fretes->fetchedCount(), data::Query::kPacketRecords);
}

} // namespace
} // namespace freighttest

namespace freighttest {
namespace {

// Notes, at the job's last page, whether the list still holds its first row.
class FirstRowHeld : public matrix::PageSink {
public:
    explicit FirstRowHeld(const data::Query& list) : list_(list) {}
    void begin(const matrix::PageSetup&) override {}
    void page(const matrix::Page&) override { held = list_.holdsRow(0); }
    void end() override {}
    bool held = true;

private:
    const data::Query& list_;
};

// The headless print of every bill: the list is read once as the pages reach it, holding only its
// last rows, and the billing types are read a stretch of bills at a time.
TEST_F(JobLookups, AListReadOnceIsPrintedWholeInItsOrderWithItsLookUpsAStretchAtATime)
{
    constexpr int kBills = 1600;
    connection_->execute(QStringLiteral("BEGIN"), {});
    for (int k = 0; k < kBills; ++k) {
        addBill(10000 + k, {{"SEQUENCIAL_NOTA_SAIDA_FRETE", 100 + k}});
        if (k % 3 == 1)
            addReceivable(100 + k, QStringLiteral("CO"));
    }
    connection_->execute(QStringLiteral("COMMIT"), {});
    FirstRowHeld firstRow(*window_->Q_Fretes);
    window_->RDprint1->addObserver(&firstRow);
    window_->setReadsListOnce(true);
    window_->setKeepsSelectionAfterPrint(false);
    printAll(Layout::Corvelo);

    ASSERT_EQ(pages().size(), size_t(kBills));
    for (int k = 0; k < kBills; ++k) {
        ASSERT_EQ(textAt(pages()[k], 3, 120), QString::number(10000 + k).rightJustified(6, u'0')) << k;
        ASSERT_EQ(markColumn(pages()[k]), k % 3 == 1 ? 50 : 24) << "bill " << 10000 + k;
    }
    EXPECT_FALSE(firstRow.held) << "the rows behind the pages were let go";
    // The count and the refresh after the job: the list itself was not read again.
    EXPECT_EQ(statementsOn("FROM ORVEL_FRO__CONHECIMENTO_FRETE"), 2);
    // A statement for each stretch of bills, never one per bill.
    EXPECT_LE(statementsOn("ORVEL_FIN__ESPECIE_COBRANCA"), 4);
    window_->RDprint1->removeObserver(&firstRow);
}

} // namespace
} // namespace freighttest
