// The fifth-generation search dialog, run modally under a script as a user would drive it.
#include "search/c_pesquisaglobal5.h"
#include "tests/search/fixture.h"

#include "platform/ui/dialogs.h"
#include "platform/ui/screenshot.h"

#include <QComboBox>
#include <QDir>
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

// The aliases are quoted, so accents and case belong to the column names that searches and sorts
// must use. Open counts fields from 1: result field 1 is Código and default field 2 is Nome.
const QString kProdutos = QString::fromUtf8("SELECT CODIGO AS \"Código\", NOME AS \"Nome\" FROM PRODUTO");

// The base class builds the database before the dialog member exists, and the dialog is destroyed
// before the base drops it. A test that calls open repeatedly reuses one dialog, so state left by
// an earlier run could show in a later one.
class PesquisaGlobal5Test : public ::testing::Test, protected searchtest::SearchFixture {
protected:
    TF_PesquisaGlobal5 dialog;

    // Opens the dialog; `action` plays the user; a dialog left open is closed with `ending`.
    QVariant open(const std::function<void(TF_PesquisaGlobal5&)>& action, const QString& sql = kProdutos,
                  int defaultField = 2, int defaultOperator = 1, pgStyle style = pgWordSearch,
                  const QString& orderField = QStringLiteral("Nome"), ui::Result ending = ui::Result::Cancel)
    {
        // Open blocks until the dialog closes, so the script must be registered first. Capturing
        // action by reference works because Open returns before this method does.
        script.onModal(QStringLiteral("F_PesquisaGlobal5"),
                       [&](QWidget&) { action(dialog); }, ending);
        return dialog.Open(sql, 1, defaultField, defaultOperator, style, orderField);
    }

    static void type(TF_PesquisaGlobal5& d, const QString& text)
    {
        d.Word_Search->setFocus();
        // Clearing first makes a second call replace the text instead of adding to it. An empty
        // string takes the ASCII branch and leaves the field empty.
        d.Word_Search->clear();
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() >= 32 && c.unicode() < 128;
        if (ascii)
            QTest::keyClicks(d.Word_Search, text);
        else // QTest types printable ASCII only (a tab would move the focus)
            d.Word_Search->setText(text);
    }
    static void key(TF_PesquisaGlobal5& d, int k)
    {
        // Enter depends on the focus: in the search text it starts the search, in the grid or a
        // combo box it confirms. Sending it to the dialog directly would miss that difference, so
        // the dialog gets the key when nothing has the focus.
        QTest::keyClick(d.focusWidget() ? d.focusWidget() : &d, Qt::Key(k));
    }
    static void clickTitle(TF_PesquisaGlobal5& d, int column)
    {
        QHeaderView* header = d.DBGrid1->horizontalHeader();
        // Aiming at the middle of the section keeps the click off the edges, where a header takes
        // a press as the start of a resize.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
};

TEST_F(PesquisaGlobal5Test, ASingleMatchClosesTheDialogAndReturnsItsValue)
{
    bool stillOpen = true;
    // The scripted ending is Cancel, so the recorded OK shows that the search itself closed the
    // dialog. "arr" fits Arroz alone, whose Código is A-1.
    const QVariant result = open([&](TF_PesquisaGlobal5& d) {
        EXPECT_EQ(d.Word_Search, d.focusWidget());
        type(d, QStringLiteral("arr"));
        key(d, Qt::Key_Return);
        stillOpen = d.isRunningModal();
    });
    EXPECT_FALSE(stillOpen);
    EXPECT_EQ(result.toString(), QStringLiteral("A-1"));
    EXPECT_EQ(script.records().last().result, ui::Result::OK);
    EXPECT_FALSE(dialog.Query.active()) << "Open closes its query";
}

TEST_F(PesquisaGlobal5Test, SeveralMatchesStayOpenOnTheFirstRowAndEnterInTheGridConfirmsIt)
{
    const QVariant result = open([&](TF_PesquisaGlobal5& d) {
        type(d, QStringLiteral("f"));
        key(d, Qt::Key_Return);
        EXPECT_TRUE(d.isRunningModal());
        EXPECT_EQ(columnTexts(d.DBGrid1, 1), QStringList({"Farinha", QString::fromUtf8("Feijão d'água")}));
        EXPECT_EQ(d.DBGrid1->currentIndex().row(), 0);
        EXPECT_EQ(d.focusWidget(), d.Word_Search) << "the search ended before focusing the grid";
        ui::saveScreenshot(&d, QDir(searchtest::screenshotDir()).filePath("F_PesquisaGlobal5.png"));

        // Sorted by Nome, Farinha is row 0 and Feijão d'água row 1. Picking row 1 shows that Enter
        // returns the current row, D-4, and not simply the first one.
        d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(1, 0));
        d.ComboBox2->setFocus(); // Enter outside the search text confirms
        key(d, Qt::Key_Return);
    });
    EXPECT_EQ(result.toString(), QStringLiteral("D-4"));
}

TEST_F(PesquisaGlobal5Test, NoMatchEmptiesTheGridAndFocusesIt)
{
    const QVariant result = open([&](TF_PesquisaGlobal5& d) {
        type(d, QStringLiteral("zzz"));
        key(d, Qt::Key_Return);
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0);
        EXPECT_EQ(d.focusWidget(), d.DBGrid1);
        key(d, Qt::Key_Return); // confirming an empty list
    });
    EXPECT_TRUE(result.isNull());
    // Cancel would also return null, so the recorded OK is what shows that Enter confirmed the
    // empty list.
    EXPECT_EQ(script.records().last().result, ui::Result::OK);
}

TEST_F(PesquisaGlobal5Test, AnEmptyIniciadoSearchListsEveryRowThoughTheButtonIsDisabled)
{
    open([&](TF_PesquisaGlobal5& d) {
        d.Query.close(); // the grid must come back from the search itself
        EXPECT_FALSE(d.B_Localiza->isEnabled());
        key(d, Qt::Key_F3);
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 5);
        type(d, QStringLiteral("x"));
        EXPECT_TRUE(d.B_Localiza->isEnabled());
    });
}

TEST_F(PesquisaGlobal5Test, ValuesAreSearchedLiterallyAndColumnsByTheirExactAlias)
{
    struct Case {
        const char* value;
        int column; // entry of ComboBox1
        // Zero-based entry of ComboBox2, while Open counts operators from 1: Contendo is 2 here
        // and 3 there.
        int operatorIndex;
        const char* radio;
        const char* expected;
    };
    // Each value fits one product, so Enter closes the dialog and the result names the match. In
    // the last case the search adds a closing wildcard: Feijão d'água has a j, later a d, and then
    // more text.
    const Case cases[] = {
        {"d'água", 1, 2, "RadioIdentico", "D-4"},    // a quote inside the value, Contendo
        {"  c-3\t", 0, 3, "RadioMaiuscula", "C-3"},  // "Código", trimmed, upper-cased, =
        {"FARINHA", 1, 3, "RadioMinuscula", "E-5"},  // lower-case mode
        {"%j%d", 1, 0, "RadioIdentico", "D-4"},      // wildcards typed keep their meaning
    };
    for (const Case& c : cases) {
        const QVariant result = open([&](TF_PesquisaGlobal5& d) {
            d.ComboBox1->setCurrentIndex(c.column);
            d.ComboBox2->setCurrentIndex(c.operatorIndex);
            d.findChild<QRadioButton*>(c.radio)->setChecked(true);
            type(d, QString::fromUtf8(c.value));
            key(d, Qt::Key_Return);
        });
        EXPECT_EQ(result.toString(), QString::fromUtf8(c.expected)) << c.value;
    }
    // A value that tries to end the literal finds nothing and changes nothing else.
    open([&](TF_PesquisaGlobal5& d) {
        d.ComboBox2->setCurrentIndex(2);
        d.RadioMaiuscula->setChecked(true);
        type(d, QStringLiteral("x' OR '1'='1"));
        key(d, Qt::Key_F3);
        EXPECT_EQ(d.DBGrid1->model()->rowCount(), 0);
        // The value is upper-cased and its four quotes are doubled, so it stays one literal
        // between the two wildcards. No name contains that text, hence zero rows.
        EXPECT_TRUE(d.Query.sql().contains(QStringLiteral("WHERE UPPER(\"Nome\") LIKE '%X'' OR ''1''=''1%' ")))
            << d.Query.sqlText().toStdString();
    });
}

TEST_F(PesquisaGlobal5Test, ARowidColumnIsHiddenAndNotSearchable)
{
    // ROWID takes field 1 and grid column 0, which makes Nome field 3 although it is entry 1 of
    // ComboBox1.
    open([&](TF_PesquisaGlobal5& d) {
        EXPECT_TRUE(d.DBGrid1->isColumnHidden(0));
        EXPECT_FALSE(d.DBGrid1->isColumnHidden(1));
        QStringList entries;
        for (int i = 0; i < d.ComboBox1->count(); ++i)
            entries << d.ComboBox1->itemText(i);
        EXPECT_EQ(entries, QStringList({QString::fromUtf8("Código"), "Nome"}));
        EXPECT_EQ(d.ComboBox1->currentText(), QStringLiteral("Nome")) << "DefaultField counts the ROWID column";
        EXPECT_EQ(d.ComboBox2->currentText(), QStringLiteral("Contendo"));
    }, QString::fromUtf8("SELECT ROWID, CODIGO AS \"Código\", NOME AS \"Nome\" FROM PRODUTO"), 3, 3);
}

TEST_F(PesquisaGlobal5Test, SortingAndSearchingKeepEachOther)
{
    open([&](TF_PesquisaGlobal5& d) {
        // No order field was passed, so this click sets the first order. "i" then fits Feijão
        // d'água and Farinha; two matches keep the dialog open, and they stay sorted by Código,
        // D-4 before E-5. By Nome, Farinha comes first and the codes swap.
        clickTitle(d, 0);
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), QStringList({"A-1", "B-2", "C-3", "D-4", "E-5"}));
        d.ComboBox2->setCurrentIndex(2);
        type(d, QStringLiteral("i"));
        key(d, Qt::Key_Return);
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), QStringList({"D-4", "E-5"}));
        clickTitle(d, 1);
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), QStringList({"E-5", "D-4"}));
        clickTitle(d, 1); // always ascending
        EXPECT_EQ(columnTexts(d.DBGrid1, 0), QStringList({"E-5", "D-4"}));
    }, kProdutos, 2, 1, pgWordSearch, QString());
}

TEST_F(PesquisaGlobal5Test, CancelEscAndClosingReturnNull)
{
    const std::function<void(TF_PesquisaGlobal5&)> endings[] = {
        [](TF_PesquisaGlobal5& d) { d.B_Cancela->click(); },
        [](TF_PesquisaGlobal5& d) { key(d, Qt::Key_Escape); },
        [](TF_PesquisaGlobal5& d) { d.close(); },
    };
    // The ending is OK here: a dialog left open would be confirmed and return a value, so null
    // shows that each action cancelled it.
    for (const auto& ending : endings)
        EXPECT_TRUE(open(ending, kProdutos, 2, 1, pgWordSearch, QString(), ui::Result::OK).isNull());
}

TEST_F(PesquisaGlobal5Test, ListOnlyStyleHidesTheSearchAndConfirmsWithEnter)
{
    const QVariant result = open([&](TF_PesquisaGlobal5& d) {
        EXPECT_TRUE(d.Panel1->isHidden());
        EXPECT_TRUE(d.B_Localiza->isHidden());
        EXPECT_FALSE(d.Pesquisar1->isEnabled());
        EXPECT_EQ(d.focusWidget(), d.DBGrid1);
        key(d, Qt::Key_F3); // no search in this style
        EXPECT_FALSE(d.Query.sqlText().contains(QStringLiteral("WHERE UPPER")));
        // In Nome order row 2 is Café. The current cell is in the Nome column, yet the result
        // comes from field 1, C-3.
        d.DBGrid1->setCurrentIndex(d.DBGrid1->model()->index(2, 1));
        key(d, Qt::Key_Return);
    }, kProdutos, 1, 1, pgSingle);
    EXPECT_EQ(result.toString(), QStringLiteral("C-3"));
}

TEST_F(PesquisaGlobal5Test, AResultFieldOutsideTheColumnsFailsAfterConfirming)
{
    // The statement has two columns, so field 3 does not exist. It is read after an OK, which is
    // why the dialog still runs before Open throws, while Cancel returns null without reaching it.
    // The query must be closed even when the exception leaves Open.
    script.onModal(QStringLiteral("F_PesquisaGlobal5"), {}, ui::Result::OK);
    EXPECT_THROW(dialog.Open(kProdutos, 3, 1, 1, pgWordSearch, {}), std::out_of_range);
    EXPECT_FALSE(dialog.Query.active());
    script.onModal(QStringLiteral("F_PesquisaGlobal5"), {}, ui::Result::Cancel);
    EXPECT_TRUE(dialog.Open(kProdutos, 3, 1, 1, pgWordSearch, {}).isNull());
}

TEST_F(PesquisaGlobal5Test, AFailedSearchReportsTheDatabaseErrorAndTheNextSearchWorks)
{
    const QVariant result = open([&](TF_PesquisaGlobal5& d) {
        run(QStringLiteral("ALTER TABLE PRODUTO RENAME TO PRODUTO_FORA"));
        type(d, QStringLiteral("arr"));
        key(d, Qt::Key_Return);
        // A failed ASSERT_EQ returns from this lambda alone; the script then closes the dialog and
        // the checks after open still run.
        ASSERT_EQ(script.messages().size(), 1);
        EXPECT_EQ(script.messages().at(0).kind, ui::MessageKind::Error);
        EXPECT_TRUE(script.messages().at(0).text.contains(QStringLiteral("PRODUTO")));
        EXPECT_EQ(ui::dialogs().cursor(), ui::Cursor::Default);
        EXPECT_FALSE(d.Query.active());
        EXPECT_TRUE(d.isRunningModal());

        run(QStringLiteral("ALTER TABLE PRODUTO_FORA RENAME TO PRODUTO"));
        // The error left the text and the focus in place, so Enter alone repeats the search for
        // "arr".
        key(d, Qt::Key_Return);
    });
    EXPECT_EQ(result.toString(), QStringLiteral("A-1"));
    // The marker must still occur once, so neither the failed search nor the repeated one added a
    // second.
    EXPECT_EQ(dialog.Query.sql().count(ClausulaPesquisa::MarcadorWhere), 1);
}

} // namespace

namespace {

TEST_F(PesquisaGlobal5Test, TheGridFitsItsColumnsCtrlEndReadsToTheLastRowAndTheWindowStaysOnScreen)
{
    // arg(i) fills the three %1 marks with the same number. The 445 inserts bring the table to 450
    // rows.
    for (int i = 6; i <= 450; ++i)
        run(QStringLiteral("INSERT INTO PRODUTO VALUES (%1, 'X-%1', 'PRODUTO DE NOME COMPRIDO NUMERO %1', 1)").arg(i));
    dialog.move(-400, -300);
    int lastRow = -1;
    int readBefore = 0;
    open([&](TF_PesquisaGlobal5& d) {
        QTableView* grid = d.DBGrid1;
        QHeaderView* titles = grid->horizontalHeader();
        // Código sorts as text, so X-100 comes right after X-10, in row 6, among the early rows of
        // the grid.
        const QString longest = QStringLiteral("PRODUTO DE NOME COMPRIDO NUMERO 100");
        EXPECT_GE(titles->sectionSize(1), grid->fontMetrics().horizontalAdvance(longest)) << "sized to its texts";
        EXPECT_GE(titles->sectionViewportPosition(1) + titles->sectionSize(1), grid->viewport()->width() - 1)
            << "the columns fill the grid";
        const QRect screen = d.screen()->availableGeometry();
        EXPECT_TRUE(screen.contains(d.geometry())) << "on the screen";

        readBefore = grid->model()->rowCount();
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // The grid has read fewer than 450 rows at this point, so Ctrl+End has to fetch the rest
        // before it can land on the last one, index 449.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        lastRow = grid->currentIndex().row();
    }, kProdutos, 2, 1, pgWordSearch, QStringLiteral("Código"));
    EXPECT_LT(readBefore, 450) << "fetched on demand";
    EXPECT_EQ(lastRow, 449);
}

} // namespace
