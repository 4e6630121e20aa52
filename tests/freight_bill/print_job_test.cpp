// The print job both layouts share: one page per selected bill in the grid's order, page breaks
// only between bills, the job closed and the host's list refreshed whatever happens.
#include "tests/freight_bill/freight_fixture.h"

#include "host/freight_bill_grid.h"
#include "hostapi/tf_fretes_ctrc.h"
#include "platform/error/database_error.h"
#include "platform/matrix/escp_decoder.h"
#include "platform/ui/abort.h"
#include "platform/ui/progress.h"
#include "printing/freight_bill/freight_bill_exports.h"

namespace freighttest {
namespace {

using Layout = host::FreightBillWindow::Layout;

// Checks how a print job runs from selection to refreshed list, including failures and cancelling.
// SetUp stores three bills, reads the list and only then hooks Q_Fretes, so that reopened_ counts
// later readings. The tests select bills, print, and look at the result from both sides: the pages
// in collector_ and the printer bytes in escp_. Afterwards the job must be closed and the list
// open again, even when print throws.
class PrintJob : public FreightFixture {
protected:
    void SetUp() override
    {
        // The base comes first: it sets up the window_ and the database that the next steps use.
        FreightFixture::SetUp();
        for (int numero : {1234, 1235, 1236})
            addBill(numero);
        refresh();
        window_->Q_Fretes->setAfterOpen([this](data::Query&) { ++reopened_; });
    }

    QStringList numbersPrinted() const
    {
        QStringList numbers;
        for (const matrix::Page& page : pages())
            numbers << textAt(page, 3, 120).value_or(QStringLiteral("-"));
        return numbers;
    }

    int reopened_ = 0;
};

TEST_F(PrintJob, PrintsOnePagePerSelectedBillInSelectionOrder)
{
    struct Case {
        std::initializer_list<qint64> selection;
        QStringList printed;
    };
    // With nothing selected the job still begins and ends but must send no form at all.
    const Case cases[] = {
        {{}, {}},
        {{1235}, {"001235"}},
        {{1236, 1234, 1235}, {"001236", "001234", "001235"}},
    };
    for (const Case& c : cases) {
        collector_ = {};
        // Emptying the bytes does not move the buffer's write position, hence the seek; the next
        // job must start at the first byte or the decoded page count would be wrong.
        escp_.buffer().clear();
        escp_.seek(0);
        refresh();
        select(c.selection);
        print(Layout::Corvelo);
        SCOPED_TRACE(c.printed.join(u',').toStdString());
        EXPECT_TRUE(collector_.began());
        EXPECT_TRUE(collector_.ended());
        EXPECT_EQ(numbersPrinted(), c.printed);
        // Form feeds only between bills: the printer gets exactly one form per bill.
        EXPECT_EQ(matrix::EscpDecoder::decode(escp_.data()).pages.size(), size_t(c.printed.size()));
        EXPECT_FALSE(window_->RDprint1->isOpen());
    }
}

TEST_F(PrintJob, ClosesAndRefreshesTheListWithTheWindowsFilters)
{
    window_->setStatuses(false, false, false);
    window_->setPeriod(QDate(2024, 3, 1), QDate(2024, 3, 31));
    select({1234});
    print(Layout::Tamiral);

    // Exactly one reading: the job refreshes the list once, at its end.
    EXPECT_EQ(reopened_, 1);
    data::Query& fretes = *window_->Q_Fretes;
    EXPECT_TRUE(fretes.active());
    // A status that is not chosen is bound as a single space, which matches no bill, so the SQL
    // can keep its three parameters.
    for (const char* status : {"Pendentes", "Impressos", "Cancelados"})
        EXPECT_EQ(fretes.paramByName(QLatin1String(status)).value().toString(), QStringLiteral(" ")) << status;
    EXPECT_EQ(fretes.paramByName(QStringLiteral("Empresa")).value().toDouble(), 1.0);
    EXPECT_EQ(fretes.paramByName(QStringLiteral("Data_Inicial")).value().toDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(fretes.paramByName(QStringLiteral("Data_Final")).value().toDateTime(),
              QDateTime(QDate(2024, 3, 31), QTime(0, 0)));
    // No status chosen lists nothing; the selection went with the old rows.
    EXPECT_EQ(fretes.recordCount(), 0);
    EXPECT_EQ(window_->DBGrid1->SelectedRowsCount(), 0);
}

TEST_F(PrintJob, TheListReadAgainKeepsItsColumnsAndTheBillsSelectedThatAreStillListed)
{
    addBill(1237, {{"STATUS", "C"}});
    auto* grid = static_cast<host::FreightBillGrid*>(window_->DBGrid1);
    // Compares visible columns only, since reading the list again could bring hidden ones back.
    const auto shownTitles = [grid] {
        QStringList shown;
        for (int column = 0; column < grid->model()->columnCount(); ++column)
            if (!grid->isColumnHidden(column))
                shown << grid->model()->headerData(column, Qt::Horizontal).toString();
        return shown;
    };
    const auto selectedNumbers = [this, grid] {
        const int numero = window_->Q_Fretes->fieldByName(QStringLiteral("NUMERO_CTRC")).index();
        QStringList numbers;
        for (int row : grid->selectedRowNumbers())
            numbers << window_->Q_Fretes->valueAt(row, numero).toString();
        return numbers;
    };
    window_->setStatuses(true, false, false);
    refresh();
    const QStringList titles = shownTitles();
    ASSERT_EQ(titles.size(), 6);

    select({1236, 1234});
    print(Layout::Tamiral);
    EXPECT_EQ(shownTitles(), titles);
    // The selection comes back in the order it was made, 1236 before 1234, and not in the order of
    // the rows.
    EXPECT_EQ(selectedNumbers(), (QStringList{QStringLiteral("1236"), QStringLiteral("1234")}));
    EXPECT_EQ(window_->Q_Fretes->recNo(), 0) << "the cursor stays on the first bill";

    // Listed again with other filters: the bills selected that are not listed any more are not.
    window_->setStatuses(false, false, true);
    // Prints the two bills still selected from the old rows; the new filter takes effect in the
    // refresh after the job, which lists only 1237.
    print(Layout::Corvelo);
    EXPECT_EQ(shownTitles(), titles);
    EXPECT_EQ(window_->Q_Fretes->recordCount(), 1);
    EXPECT_TRUE(selectedNumbers().isEmpty());
}

TEST_F(PrintJob, RefreshListsTheChosenStatusesAndPutsTheCursorOnTheFirstBill)
{
    addBill(1237, {{"STATUS", "I"}});
    addBill(1238, {{"STATUS", "C"}});
    // The filters change but the rows already read stay, so 1235 can still be selected and
    // printed. The refresh then lists 1237 and 1238 and no longer 1235.
    window_->setStatuses(false, true, true);
    select({1235});
    print(Layout::Corvelo);
    data::Query& fretes = *window_->Q_Fretes;
    ASSERT_EQ(fretes.recordCount(), 2);
    EXPECT_EQ(fretes.recNo(), 0);
    EXPECT_EQ(fretes.fieldByName(QStringLiteral("NUMERO_CTRC")).asInteger(), 1237);
}

TEST_F(PrintJob, AFailureOnTheSecondBillStillClosesTheJobAndRefreshesAndReachesTheCaller)
{
    // The second bill's rural sender makes the property look-up fail.
    addBill(1240, {{"PROPRIEDADE_RURAL_REMETENTE", 1}, {"ID_PROPRIEDADE_REMETENTE", 801}});
    refresh();
    // The query names a table that does not exist, but it runs only for a rural party: 1234 prints
    // normally and 1240 is the first to fail.
    window_->Q_PropriedadeRural->setSql({QStringLiteral("SELECT * FROM ORVEL_FIN.NAO_EXISTE WHERE ID = :PROPRIEDADE")});
    select({1234, 1240, 1235});

    EXPECT_THROW(print(Layout::Tamiral), data::DatabaseError);

    EXPECT_FALSE(window_->RDprint1->isOpen());
    EXPECT_TRUE(collector_.ended());
    ASSERT_EQ(pages().size(), 2u);  // the first page whole, the second as far as it got
    EXPECT_EQ(textAt(pages()[0], 10, 11), QStringLiteral("REMETENTE LTDA"));
    EXPECT_EQ(textAt(pages()[1], 10, 11), QStringLiteral("REMETENTE LTDA"));
    EXPECT_FALSE(textAt(pages()[1], 12, 11).has_value());
    EXPECT_EQ(matrix::EscpDecoder::decode(escp_.data()).pages.size(), 2u);
    // One reading from the refresh above and one from the end of the failed job.
    EXPECT_EQ(reopened_, 2);
    EXPECT_TRUE(window_->Q_Fretes->active());
}

TEST_F(PrintJob, ACancelledJobIsClosedKeepsThePagesSentAndRefreshesTheList)
{
    addBill(1237);
    refresh();
    reopened_ = 0;
    select({1234, 1235, 1236, 1237});
    std::vector<int> seen;
    // Cancelar is pressed once the first bill has gone out.
    ui::Progress progress([&](int done, int total, const QString&) {
        EXPECT_EQ(total, 4);
        seen.push_back(done);
        // The call with done 1 comes after the first bill. The request is noticed only after the
        // second, so two pages are printed out of four.
        if (done == 1)
            progress.cancel();
    });
    EXPECT_THROW(window_->print(Layout::Corvelo, &progress), ui::Abort);

    EXPECT_FALSE(window_->RDprint1->isOpen());
    // The progress object belongs to the caller and may go away after print, so the job must not
    // keep a pointer to it.
    EXPECT_EQ(window_->RDprint1->progress(), nullptr);
    EXPECT_TRUE(collector_.ended());
    // The bill in progress is finished; no blank form follows it.
    EXPECT_EQ(numbersPrinted(), (QStringList{"001234", "001235"}));
    EXPECT_EQ(matrix::EscpDecoder::decode(escp_.data()).pages.size(), 2u);
    // One call before the first bill and one after each bill printed.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(reopened_, 1);
    EXPECT_TRUE(window_->Q_Fretes->active());
}

TEST_F(PrintJob, AMissingFieldInTheHostsListIsReportedAfterTheClose)
{
    // Only the number is selected, so the field the first layout needs is missing. The parameters
    // stay the same, which lets the refresh after the failure bind and open the list as usual.
    window_->Q_Fretes->setSql({QStringLiteral("SELECT NUMERO_CTRC FROM ORVEL_FRO.CONHECIMENTO_FRETE"),
                               QStringLiteral(" WHERE CODIGO_EMPRESA = :Empresa AND STATUS IN (:Pendentes, :Impressos, :Cancelados)"),
                               QStringLiteral("   AND DATA_EMISSAO BETWEEN :Data_Inicial AND :Data_Final")});
    refresh();
    select({1234});
    try {
        print(Layout::Corvelo);
        FAIL() << "no error";
    } catch (const data::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE"))) << e.message().toStdString();
    }
    EXPECT_TRUE(collector_.ended());
    // The missing field is noticed before the first page is begun.
    EXPECT_TRUE(pages().empty());
    EXPECT_TRUE(window_->Q_Fretes->active());
}

TEST_F(PrintJob, TheExportReadsTheWindowThroughTheHostsVariableAndLeavesItAlone)
{
    select({1234});
    TF_Fretes_CTRC* variavel = window_.get();
    TF_Fretes_CTRC* const antes = variavel;
    // Called directly, without the window's print: the export gets the address of the pointer
    // variable and must not change it. The window still belongs to window_.
    ex_impressao_frete_ctrc_tamiral(&variavel);
    EXPECT_EQ(variavel, antes);
    EXPECT_EQ(pages().size(), 1u);
}

} // namespace
} // namespace freighttest
