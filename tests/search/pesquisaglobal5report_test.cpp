// The multi-select search dialog: ticks, select all / clear / invert, the active filter, the
// parameter record's resets and an Open that never raises.
#include "search/c_pesquisaglobal5report.h"
#include "tests/search/fixture.h"

#include "platform/ui/screenshot.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using searchtest::columnTexts;

namespace {

// SEL holds the ticks and is left out when fields are counted: with the default parameters, result
// field 1 is CODIGO and default field 2 is NOME.
const QString kTres = QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME FROM PRODUTO WHERE ID <= 3");

class PesquisaGlobal5ReportTest : public ::testing::Test, protected searchtest::SearchFixture {
protected:
    TF_PesquisaGlobal5Report dialog;

    std::unique_ptr<QStringList> open(const QString& sql, bool multi,
                                      const std::function<void(TF_PesquisaGlobal5Report&)>& action,
                                      ui::Result ending = ui::Result::Cancel)
    {
        // Open resets the parameter record whether it ends in OK, cancel or failure, so the
        // statement and the flag are set on each call. Other parameters keep what the test
        // assigned before calling.
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multi;
        script.onModal(QStringLiteral("F_PesquisaGlobal5Report"), [&](QWidget&) { action(dialog); }, ending);
        return dialog.Open();
    }

    static void tick(TF_PesquisaGlobal5Report& d, int displayRow)
    {
        // The row is a display row, so after a sort it differs from the row's place in the query.
        // Column 0 is SEL, and setData returning false, as for a row that cannot be ticked, fails
        // the test.
        QAbstractItemModel* m = d.cxGrid1->model();
        ASSERT_TRUE(m->setData(m->index(displayRow, 0), Qt::Checked, Qt::CheckStateRole));
    }
    static QList<bool> ticks(TF_PesquisaGlobal5Report& d)
    {
        QList<bool> seen;
        QAbstractItemModel* m = d.cxGrid1->model();
        for (int r = 0; r < m->rowCount(); ++r)
            seen << (m->index(r, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked);
        return seen;
    }
};

TEST_F(PesquisaGlobal5ReportTest, TickedRowsComeBackInQueryOrderWhateverTheGridsSort)
{
    const auto picked = open(kTres, true, [](TF_PesquisaGlobal5Report& d) {
        EXPECT_FALSE(d.pnlMultiplasSelecao->isHidden());
        EXPECT_TRUE(d.cxGrid1->model()->headerData(0, Qt::Horizontal).toString().isEmpty());
        EXPECT_EQ(d.ComboBox1->count(), 2) << "SEL is not searchable";
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("NOME"));
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
        // After this sort the ticked display rows 0 and 2 are C-3 and A-1. The result must still
        // list A-1 first, because ticks are collected in query order.
        d.cxGrid1->sortByColumn(2, Qt::DescendingOrder); // Café, Batata, Arroz
        EXPECT_EQ(columnTexts(d.cxGrid1, 1), QStringList({"C-3", "B-2", "A-1"}));
        tick(d, 0);
        tick(d, 2);
        d.B_OK->click();
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList({"A-1", "C-3"}));
    EXPECT_EQ(dialog.parametrosPesquisa.Sql, QString()) << "reset after OK";
}

TEST_F(PesquisaGlobal5ReportTest, ASingleRowIsReturnedUntickedAndTheShowTimeSearchLeavesItOpen)
{
    bool openAfterShow = false;
    // One row meets the condition. A single match closes the fifth-generation dialog after a typed
    // search, but here the search made on opening must not, or the user would see no list. OK
    // without a tick then returns that sole row.
    const auto picked = open(QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME FROM PRODUTO WHERE ID = 2"), true,
                             [&](TF_PesquisaGlobal5Report& d) {
                                 openAfterShow = d.isRunningModal();
                                 EXPECT_EQ(ticks(d), QList<bool>({false}));
                                 d.B_OK->click();
                             });
    EXPECT_TRUE(openAfterShow);
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList({"B-2"}));
}

TEST_F(PesquisaGlobal5ReportTest, SelectAllClearAllInvertAndDoubleClick)
{
    const auto picked = open(kTres, true, [](TF_PesquisaGlobal5Report& d) {
        // Row 1 is the position the bulk buttons have to come back to, which the recNo check
        // further down relies on.
        d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(1, 1));
        d.b_SelecionarTodos->click();
        EXPECT_EQ(ticks(d), QList<bool>({true, true, true}));
        d.b_InverterSelecao->click();
        EXPECT_EQ(ticks(d), QList<bool>({false, false, false}));
        tick(d, 2); // a tick makes its row current
        // The tick moved the current row to 2, so row 1 is chosen again. Inverting false, false,
        // true then gives true, true, false.
        d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(1, 1));
        d.b_InverterSelecao->click();
        EXPECT_EQ(ticks(d), QList<bool>({true, true, false}));
        d.b_DesmarcarTodos->click();
        EXPECT_EQ(ticks(d), QList<bool>({false, false, false}));
        // recNo counts from 0 here, so 1 is the second row, the same one the grid shows as
        // current.
        EXPECT_EQ(d.Query.recNo(), 1) << "back on the remembered row";
        EXPECT_EQ(d.cxGrid1->currentIndex().row(), 1);
        d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(2, 1));
        // Emitting the signal runs the double-click handling without mouse coordinates. The ticks
        // were cleared just before, so C-3 in the result comes from the double click itself.
        emit d.cxGrid1->doubleClicked(d.cxGrid1->currentIndex());
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList({"C-3"})) << "double click ticks the row, then confirms";
}

TEST_F(PesquisaGlobal5ReportTest, AnAtivoColumnOffersTheActiveFilter)
{
    // C-3 is the one product with ATIVO 0. The dialog opens on the active rows, and a change of
    // either check box refreshes the list at once, without a search key.
    const auto picked = open(QStringLiteral("SELECT 0 AS SEL, CODIGO, NOME, ATIVO FROM PRODUTO"), true,
                             [&](TF_PesquisaGlobal5Report& d) {
        EXPECT_FALSE(d.pnlAtivo->isHidden());
        EXPECT_TRUE(d.chkAtivos->isChecked());
        EXPECT_TRUE(d.cxGrid1->isColumnHidden(3));
        EXPECT_EQ(columnTexts(d.cxGrid1, 1), QStringList({"A-1", "B-2", "D-4", "E-5"}));
        d.chkInativos->setChecked(true);
        EXPECT_EQ(columnTexts(d.cxGrid1, 1), QStringList({"A-1", "B-2", "C-3", "D-4", "E-5"}));
        // With both boxes checked, row 2 is the inactive C-3, drawn in red, and row 1 is the
        // active B-2, drawn in black.
        EXPECT_EQ(d.cxGrid1->model()->index(2, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
        EXPECT_EQ(d.cxGrid1->model()->index(1, 2).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::black));
        tick(d, 2);
        d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(1, 1));
        ui::saveScreenshot(&d, QDir(searchtest::screenshotDir()).filePath("F_PesquisaGlobal5Report.png"));

        d.chkAtivos->setChecked(false);
        EXPECT_EQ(columnTexts(d.cxGrid1, 1), QStringList({"C-3"}));
        // Clearing the second box too would leave no situation to list, so the dialog warns and
        // keeps the rows it had.
        d.chkInativos->setChecked(false);
        EXPECT_EQ(script.messageTexts(),
                  QStringList({QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !")}));
        EXPECT_EQ(columnTexts(d.cxGrid1, 1), QStringList({"C-3"})) << "nothing changed";
        d.B_OK->click();
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList({"C-3"})) << "the only row left";
}

TEST_F(PesquisaGlobal5ReportTest, CancelReturnsNoneAndResetsTheParameters)
{
    // These differ from the defaults, so the first pass shows the reset. The next two passes start
    // from the defaults it left.
    dialog.parametrosPesquisa.ResultField = 2;
    dialog.parametrosPesquisa.DefaultOperator = 1;
    dialog.parametrosPesquisa.nomeCampoAtivo = QStringLiteral("ATIVO");
    const std::function<void(TF_PesquisaGlobal5Report&)> endings[] = {
        [](TF_PesquisaGlobal5Report& d) { d.B_Cancela->click(); },
        [](TF_PesquisaGlobal5Report& d) { QTest::keyClick(d.focusWidget(), Qt::Key_Escape); },
        [](TF_PesquisaGlobal5Report& d) { d.close(); },
    };
    for (const auto& ending : endings) {
        // The scripted ending is OK, so a null list shows that the dialog closed itself as a
        // cancel before the script could confirm it.
        EXPECT_EQ(open(QStringLiteral("SELECT CODIGO, NOME, ATIVO FROM PRODUTO"), false, ending, ui::Result::OK),
                  nullptr);
        const TParametrosPesquisa& p = dialog.parametrosPesquisa;
        EXPECT_EQ(p.Sql, QString());
        EXPECT_EQ(p.ResultField.toInt(), 1);
        EXPECT_EQ(p.DefaultField.toInt(), 2);
        EXPECT_EQ(p.DefaultOperator.toInt(), 3);
        EXPECT_EQ(p.nomeCampoAtivo, QString());
        EXPECT_EQ(p.Style, pgWordSearch);
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
    }
}

TEST_F(PesquisaGlobal5ReportTest, SingleSelectReturnsTheCurrentRowsColumn)
{
    dialog.parametrosPesquisa.ResultField = 2;
    const auto picked = open(QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"), false, [](TF_PesquisaGlobal5Report& d) {
        EXPECT_TRUE(d.pnlMultiplasSelecao->isHidden());
        EXPECT_TRUE(d.pnlAtivo->isHidden());
        // Without multiple selection, column 0 is ordinary data and must not offer a check box.
        EXPECT_FALSE(d.cxGrid1->model()->flags(d.cxGrid1->model()->index(0, 0)) & Qt::ItemIsUserCheckable);
        d.Word_Search->setFocus();
        // The five names contain an "a", so the search leaves several rows and the dialog stays
        // open. Row 1 is B-2, and ResultField 2 returns its name instead of its code.
        QTest::keyClicks(d.Word_Search, QStringLiteral("a"));
        QTest::keyClick(d.Word_Search, Qt::Key_Return); // several: stays open
        d.cxGrid1->setCurrentIndex(d.cxGrid1->model()->index(1, 0));
        emit d.cxGrid1->doubleClicked(d.cxGrid1->currentIndex());
    });
    ASSERT_TRUE(picked);
    EXPECT_EQ(*picked, QStringList({"Batata"}));
}

TEST_F(PesquisaGlobal5ReportTest, FailuresResetAndReturnNoneWithoutRaising)
{
    // Eleven columns counting SEL. Unlike the other statement it names no missing table, but Open
    // is expected to fail on it as well.
    const QString tooWide = QStringLiteral("SELECT 0 AS SEL, 1 A, 2 B, 3 C, 4 D, 5 E, 6 F, 7 G, 8 H, 9 I, 10 J FROM DUAL");
    const QString statements[] = {QStringLiteral("SELECT NADA FROM TABELA_QUE_NAO_EXISTE"), tooWide};
    for (const QString& sql : statements) {
        // Set inside the loop because the failed Open resets the record. DefaultField starts at 1
        // so that its return to 2 can be seen.
        dialog.parametrosPesquisa.DefaultField = 1;
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        std::unique_ptr<QStringList> picked;
        // No script is registered for this call, since the failure has to come before the dialog
        // is shown; the empty records at the end confirm it.
        EXPECT_NO_THROW(picked = dialog.Open());
        EXPECT_EQ(picked, nullptr) << sql.toStdString();
        EXPECT_EQ(dialog.parametrosPesquisa.DefaultField.toInt(), 2);
        EXPECT_FALSE(dialog.Query.active());
    }
    EXPECT_TRUE(script.records().isEmpty()) << "nothing was shown";
}

} // namespace
