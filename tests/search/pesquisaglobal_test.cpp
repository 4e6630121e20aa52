// The first and second generations of the global search, where they differ from the fifth.
#include "search/c_pesquisaglobal.h"
#include "search/c_pesquisaglobal2.h"
#include "tests/search/fixture.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using searchtest::columnTexts;

namespace {

// The focused widget decides what Enter does, so the form gets the key directly when nothing in it
// has the focus.
void key(QWidget& form, int k) { QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, Qt::Key(k)); }

void clickTitle(QTableView* grid, int column)
{
    QHeaderView* header = grid->horizontalHeader();
    // The middle of the section avoids the edges, where a press would start a resize.
    const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
}

class PesquisaGlobal2Test : public ::testing::Test, protected searchtest::SearchFixture {
protected:
    TF_PesquisaGlobal2 dialog;
};

TEST_F(PesquisaGlobal2Test, SearchesWithoutPickingASingleMatchAndConfirmsFromTheGrid)
{
    // The ending is Cancel, so the result Arroz can come only from the Enter pressed in the grid.
    script.onModal(QStringLiteral("F_PesquisaGlobal2"), [&](QWidget&) {
        TF_PesquisaGlobal2& d = dialog;
        // The numbering differs between generations: operator 1 is Contendo here, while the fifth
        // generation has it as operator 3.
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo")) << "operator 1 of this generation";
        EXPECT_EQ(d.focusWidget(), d.Word_Search);
        clickTitle(d.DBGrid1, 1);
        // Focus is set again after the title click so that the typed text and Enter reach the
        // search field. "rr" fits Arroz alone, the case in which the fifth generation would close
        // by itself.
        d.Word_Search->setFocus();
        QTest::keyClicks(d.Word_Search, QStringLiteral("rr"));
        key(d, Qt::Key_Return); // searches, then the grid takes the focus
        EXPECT_TRUE(d.isRunningModal()) << "a single match is not confirmed by itself";
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), QStringList({"A-1"}));
        EXPECT_EQ(d.focusWidget(), d.DBGrid1);
        EXPECT_TRUE(d.Query.sqlText().endsWith(QStringLiteral("ORDER BY \"Nome\""))) << "the search kept the order";
        key(d, Qt::Key_Return);
    }, ui::Result::Cancel);
    const QVariant result = dialog.Open(QStringLiteral("SELECT CODIGO, NOME AS \"Nome\" FROM PRODUTO"), 2, 2, 1,
                                        pgWordSearch);
    EXPECT_EQ(result.toString(), QStringLiteral("Arroz"));
    EXPECT_FALSE(dialog.Query.active());
}

class PesquisaGlobalTest : public ::testing::Test, protected searchtest::SearchFixture {
protected:
    TF_PesquisaGlobal dialog;

    void SetUp() override
    {
        // This generation takes its statement from Query, set before Open, instead of as an
        // argument. The search value is bound to :WordSearch, so a statement used with WordSearch
        // on needs that parameter.
        dialog.Query.setSql({QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"),
                             QStringLiteral("WHERE UPPER(NOME) LIKE :WordSearch")});
        dialog.ResultField = 2;
        dialog.WordSearch = true;
    }

    QVariant open(const std::function<void(TF_PesquisaGlobal&)>& action, ui::Result ending = ui::Result::Cancel)
    {
        script.onModal(QStringLiteral("F_PesquisaGlobal"), [&](QWidget&) { action(dialog); }, ending);
        return dialog.Open();
    }
};

TEST_F(PesquisaGlobalTest, TheValueTravelsAsAParameterInThreeMatchModes)
{
    struct Case {
        const char* radio;
        const char* value;
        QStringList codes;
    };
    // Each value fits one product: d' is found in Feijão d'água, RI in Farinha, b in Batata and z
    // in Arroz.
    const Case cases[] = {
        {"RadioButton1", "d'", {"D-4"}},           // a quote is just a character of the value
        {"RadioButton1", "  RI ", {"E-5"}},        // trimmed, a to z upper-cased: Farinha
        {"RadioButton2", "b", {"B-2"}},
        {"RadioButton3", "z", {"A-1"}},
    };
    for (const Case& c : cases) {
        open([&](TF_PesquisaGlobal& d) {
            // The dialog is reused from case to case, so five rows here also show that the
            // previous value no longer filters the list.
            EXPECT_EQ(d.DBGrid1->model()->rowCount(), 5) << "the show lists everything";
            d.findChild<QRadioButton*>(c.radio)->setChecked(true);
            d.Word_Search->setText(QString::fromUtf8(c.value));
            key(d, Qt::Key_Return);
            EXPECT_EQ(columnTexts(d.DBGrid1, 0), c.codes) << c.value;
            EXPECT_EQ(d.focusWidget(), d.DBGrid1);
        });
    }
    // The statement from SetUp has no quotes, so one in the text would mean that a value had been
    // written into it.
    EXPECT_FALSE(dialog.Query.sqlText().contains(QStringLiteral("'"))) << "no value in the text";
}

TEST_F(PesquisaGlobalTest, ConfirmingKeepsEveryColumnAndCancelKeepsThePreviousPick)
{
    // Nothing has been confirmed yet, so even column 1 is out of range.
    EXPECT_THROW(dialog.GetResults(1), std::out_of_range);
    const QVariant picked = open([](TF_PesquisaGlobal& d) {
        // Row 2 is Café. Open returns ResultField 2, the name, while GetResults also gives the
        // other column of the same row, counting from 1.
        d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(2, 0));
        d.B_OK->click();
    });
    EXPECT_EQ(picked.toString(), QString::fromUtf8("Café"));
    EXPECT_EQ(dialog.GetResults(1).toString(), QStringLiteral("C-3"));
    EXPECT_TRUE(open([](TF_PesquisaGlobal& d) { key(d, Qt::Key_Escape); }).isNull());
    // The cancelled run returned null but left the earlier row stored. Its two columns make 3 out
    // of range.
    EXPECT_EQ(dialog.GetResults(2).toString(), QString::fromUtf8("Café"));
    EXPECT_THROW(dialog.GetResults(3), std::out_of_range);
}

TEST_F(PesquisaGlobalTest, WithoutWordSearchThePanelAndF3AreOff)
{
    dialog.WordSearch = false;
    // With WordSearch off the dialog does not fill the parameter, so the caller binds it. "B%"
    // lets Batata through, and F3 must leave that list as it is.
    dialog.Query.paramByName(QStringLiteral("WordSearch")).setAsString(QStringLiteral("B%"));
    open([](TF_PesquisaGlobal& d) {
        EXPECT_TRUE(d.Panel1->isHidden());
        EXPECT_FALSE(d.Pesquisar1->isEnabled());
        key(d, Qt::Key_F3);
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), QStringList({"B-2"}));
    });
}

TEST_F(PesquisaGlobalTest, TitleClicksAlternateOnOneColumnAndKeepTheFilter)
{
    open([](TF_PesquisaGlobal& d) {
        // The five names contain an "a", so the filter keeps every row and the title clicks below
        // change the order alone.
        d.Word_Search->setText(QStringLiteral("a"));
        d.B_Pesquisa->click();
        const QStringList ascending{"A-1", "B-2", "C-3", "D-4", "E-5"};
        const QStringList byName{"A-1", "B-2", "C-3", "E-5", "D-4"};
        clickTitle(d.DBGrid1, 0);
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), ascending);
        clickTitle(d.DBGrid1, 0);
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), QStringList({"E-5", "D-4", "C-3", "B-2", "A-1"}));
        clickTitle(d.DBGrid1, 0);
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), ascending);
        // The last click on column 0 sorted ascending, so plain alternation would now give
        // descending. A different column starts again at ascending, which puts Farinha, E-5,
        // before Feijão d'água, D-4.
        clickTitle(d.DBGrid1, 1);
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), byName);
        d.Word_Search->setText(QStringLiteral("ri"));
        d.B_Pesquisa->click();
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), QStringList({"E-5"})) << "the parameter survives the new text";
    });
}

TEST_F(PesquisaGlobalTest, AnOrderingThatDoesNotOpenShowsErroNoFiltroAndRestoresTheText)
{
    // The naive split cuts at the inner ORDER BY and leaves a parenthesis open.
    dialog.Query.setSql({QStringLiteral("SELECT CODIGO, NOME FROM PRODUTO"),
                         QStringLiteral("WHERE UPPER(NOME) LIKE :WordSearch"),
                         QStringLiteral("AND ID IN (SELECT ID FROM PRODUTO ORDER BY ID)")});
    // Copied before the dialog opens, so the later comparison covers changes made while showing as
    // well as those made by the title click.
    const QStringList before = dialog.Query.sql();
    open([&](TF_PesquisaGlobal& d) {
        clickTitle(d.DBGrid1, 1);
        EXPECT_EQ(script.messageTexts(), QStringList({"Erro no filtro!"}));
        // value(0) gives a default entry when the list is empty, so a missing message fails the
        // check instead of reading past the end.
        EXPECT_EQ(script.messages().value(0).kind, ui::MessageKind::Error);
        EXPECT_EQ(d.Query.sql(), before);
        // Restoring the text is not enough: the query has to be open again with its five rows, so
        // that the user can go on after the message.
        EXPECT_TRUE(d.Query.active());
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 5);
    });
}

} // namespace
