// The base forms: layout, the Enter rule, Esc through the exit button, sorting by a clicked
// column title.
#include "forms/c_consult_form5.h"
#include "forms/c_form5.h"
#include "forms/c_global_form5.h"
#include "datamodule/u_datamodule_library.h"
#include "tests/datamodule/fixture/host_db.h"
#include "tests/forms/fixture.h"
#include "tests/support/temp_dir.h"

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/data/query_model.h"
#include "platform/ui/application.h"
#include "platform/ui/click_handler.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screenshot.h"
#include "platform/ui/tool_bar.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace {

// A consultation window with two edits, a memo and a data grid over a query.
class Consulta : public TF_Consult_Form5 {
public:
    QLineEdit* edtCodigo;
    QLineEdit* edtNome;
    QPlainTextEdit* mmoObs;
    QTableView* DBGrid1;
    data::Query Q_Consulta;
    // Takes the address of Q_Consulta, so it is declared after it.
    data::DataSource DS_Consulta{&Q_Consulta};

    Consulta()
    {
        resize(600, 400);
        // Creation order sets Qt's default tab order, so edtNome follows edtCodigo; the Enter test
        // relies on this. The first edit sits at y = 50, clear of the 37-pixel tool bar panel.
        edtCodigo = new QLineEdit(this);
        edtCodigo->setObjectName("edtCodigo");
        edtCodigo->setGeometry(10, 50, 100, 21);
        edtNome = new QLineEdit(this);
        edtNome->setObjectName("edtNome");
        edtNome->setGeometry(10, 80, 100, 21);
        mmoObs = new QPlainTextEdit(this);
        mmoObs->setObjectName("mmoObs");
        mmoObs->setGeometry(10, 110, 200, 60);
        DBGrid1 = new QTableView(this);
        DBGrid1->setObjectName("DBGrid1");
        DBGrid1->setGeometry(10, 180, 500, 200);
        // setModel does not take ownership, so the grid is made the model's parent and frees it.
        DBGrid1->setModel(new data::QueryModel(DS_Consulta, DBGrid1));
        // Only names the connection. Each test sets its own SQL before opening.
        Q_Consulta.setDatabaseName("Data_Base");
    }
};

class BaseFormsTest : public formstest::DbFormsTest {
protected:
    void SetUp() override
    {
        // The base comes first because it prepares db, which the statements below use.
        DbFormsTest::SetUp();
        db.run("create table orvel.consulta (codigo number(5), nome varchar2(20))");
        // The rows go in so that each ordering puts a different one first: by nome it is ALFA (3),
        // by codigo it is 1 (GAMA), and as inserted it is 2 (BETA).
        db.run("insert into orvel.consulta values (2, 'BETA')");
        db.run("insert into orvel.consulta values (1, 'GAMA')");
        db.run("insert into orvel.consulta values (3, 'ALFA')");
    }

    // Runs `form` modally; `look` runs while it is shown and active.
    void run(ui::Form& form, const std::function<void()>& look)
    {
        // Must be registered before showModal, which does not return until the form closes; Cancel
        // is the answer that closes it once look is done. The form is matched by its object name.
        script.onModal(form.objectName(), [&](QWidget& w) {
            w.activateWindow();
            // Keyboard focus needs an active window. A failed ASSERT leaves only this lambda, so
            // look is skipped but the form still gets its answer.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            look();
        }, ui::Result::Cancel);
        form.showModal();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    }
};

TEST(BaseFormsLayout, ComponentsByNameSizeAndPlace)
{
    TF_Consult_Form5 form;
    form.show();
    EXPECT_EQ(form.objectName(), "F_Consult_Form5");
    EXPECT_EQ(form.windowTitle(), "F_Consult_Form5");
    EXPECT_TRUE(form.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(form.Panel_ToolBar->geometry(), QRect(0, 0, form.width(), 37));
    EXPECT_EQ(form.Panel_TopToolBar->geometry(), QRect(0, 0, form.width(), 5));
    // 34 + 3 = 37, so the bevel ends flush with the bottom of the panel. The tool bar runs from 5
    // to 35 and overlaps it by one pixel.
    EXPECT_EQ(form.Bevel_Panel->geometry(), QRect(0, 34, form.width(), 3));
    EXPECT_EQ(form.ToolBar1->geometry(), QRect(0, 5, form.width(), 30));
    struct Button {
        QToolButton* button;
        const char* caption;
        const char* hint;
        // The positions follow from the widths: 1 + 65 + 8 for the spacer ToolButton1 gives 74,
        // then 74 + 65 = 139 and 139 + 65 = 204. Changing a width moves every button after it.
        int left;
    } buttons[] = {
        {form.B_Sair, "&Sair", "Fechar a janela", 1},
        {form.B_Localiza, "&Localizar", "Localiza um registro", 74},
        {form.b_detalhe, "&Detalhes", "Exibir detalhes do item selecionado", 139},
        {form.b_imprime, "&Imprime", "Imprimir os dados da consulta", 204},
    };
    for (const Button& b : buttons) {
        // Adds the caption to any failure in the loop, which would otherwise not tell which button
        // it was.
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->geometry().topLeft().x(), b.left);
        EXPECT_EQ(b.button->size(), QSize(65, 26));
        EXPECT_TRUE(b.button->autoRaise());
        EXPECT_TRUE(b.button->font().bold());
        EXPECT_EQ(b.button->font().pointSize(), 8);
        EXPECT_EQ(b.button->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
        EXPECT_FALSE(b.button->icon().isNull());
    }
    // isHidden tells a button hidden on its own account from one that is merely inside a window
    // not yet shown.
    EXPECT_TRUE(form.b_grafico->isHidden());
    EXPECT_EQ(form.b_grafico->text(), QString::fromUtf8("&Gráfico"));
    EXPECT_EQ(form.ToolButton1->width(), 8);
    // The Esc test further down depends on this shortcut.
    EXPECT_EQ(form.Sair1->shortcut(), QKeySequence(Qt::Key_Escape));

    // Neither this form nor the next is shown: title, size, hints and flags must already be right
    // after construction.
    TF_Single_Form5 single;
    EXPECT_EQ(single.B_Sair->toolTip(), "Fechar a tela");
    EXPECT_FALSE(single.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    TF_Global_Form5 global;
    EXPECT_EQ(global.windowTitle(), QString::fromUtf8("<Inserir um Título>"));
    EXPECT_EQ(global.size(), QSize(398, 210));
    EXPECT_EQ(global.minimumSize(), global.maximumSize()) << "single border: not sizeable";
}

TEST_F(BaseFormsTest, EnterMovesOnWrapsInTheGridAndBreaksLinesInTheMemo)
{
    Consulta form;
    form.Q_Consulta.setSql({"select codigo, nome from orvel.consulta"});
    form.Q_Consulta.open();
    run(form, [&] {
        form.edtCodigo->setFocus();
        QTest::keyClick(form.edtCodigo, Qt::Key_Return);
        EXPECT_TRUE(form.edtNome->hasFocus());
        // The key must move the focus without leaving anything in the edit.
        EXPECT_EQ(form.edtCodigo->text(), "");

        form.mmoObs->setFocus();
        QTest::keyClicks(form.mmoObs, "a");
        QTest::keyClick(form.mmoObs, Qt::Key_Return);
        QTest::keyClicks(form.mmoObs, "b");
        // The memo is the exception to the Enter rule: it keeps the key as a line break and keeps
        // the focus.
        EXPECT_EQ(form.mmoObs->toPlainText(), "a\nb");
        EXPECT_TRUE(form.mmoObs->hasFocus());

        form.DBGrid1->setFocus();
        // Starts at row 1, column 0 of a two-column result. Return goes to column 1, and Enter
        // from there wraps to column 0 of the same row.
        form.DBGrid1->setCurrentIndex(form.DBGrid1->model()->index(1, 0));
        QTest::keyClick(form.DBGrid1, Qt::Key_Return);
        EXPECT_EQ(form.DBGrid1->currentIndex().column(), 1);
        // Key_Enter is the keypad key and Key_Return the main one; both have to work.
        QTest::keyClick(form.DBGrid1, Qt::Key_Enter);
        EXPECT_EQ(form.DBGrid1->currentIndex().column(), 0) << "the last column wraps to the first";
        EXPECT_EQ(form.DBGrid1->currentIndex().row(), 1);
        EXPECT_TRUE(form.DBGrid1->hasFocus());
    });
}

TEST_F(BaseFormsTest, EscRunsWhateverTheExitButtonIsBoundTo)
{
    Consulta form;
    QStringList ran;
    run(form, [&] {
        // Replaces the button's handler. Esc must go through the button, so the sender logged is
        // B_Sair and not the edit that had the focus.
        ui::setOnClick(form.B_Sair, [&](QObject* sender) { ran << sender->objectName(); });
        form.edtNome->setFocus();
        QTest::keyClick(form.edtNome, Qt::Key_Escape);
        EXPECT_TRUE(form.isRunningModal()) << "the rebound handler does not close";
        EXPECT_EQ(ran, QStringList{"B_Sair"});
        // The qualified name calls the base form's own handler directly, without virtual dispatch,
        // and restores the closing behaviour.
        ui::setOnClick(form.B_Sair, [&](QObject* sender) { form.TF_Consult_Form5::B_SairClick(sender); });
        QTest::keyClick(form.edtNome, Qt::Key_Escape);
        // Checked while look is still running, so the form must stop counting as modal as soon as
        // the handler has run.
        EXPECT_FALSE(form.isRunningModal());
    });
}

TEST_F(BaseFormsTest, ClickingTitlesOrdersByTheQuotedFieldOnce)
{
    Consulta form;
    form.Q_Consulta.setSql({"select codigo, nome", "from orvel.consulta"});
    form.Q_Consulta.open();
    form.CliqueTitulo(form.DBGrid1, 1);
    // With no markers in the text, the sort appends both of them and then the ordering. The field
    // is in upper case because Oracle stores an unquoted nome as NOME, and a quoted name is
    // case-sensitive.
    EXPECT_EQ(form.Q_Consulta.sql(), QStringList({"select codigo, nome", "from orvel.consulta",
                                                  "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                                  "ORDER BY \"NOME\""}));
    // Changing the text is not enough: the sort also has to reopen the query, which then stands on
    // the first row of the new order.
    ASSERT_TRUE(form.Q_Consulta.active());
    EXPECT_EQ(form.Q_Consulta.fieldByName("NOME").asString(), "ALFA");

    form.CliqueTitulo(form.DBGrid1, 0);
    // A second sort replaces the ordering after the marker instead of adding another, which would
    // be invalid SQL.
    EXPECT_EQ(form.Q_Consulta.sql().filter("Clausula ORDER BY").size(), 1);
    EXPECT_EQ(form.Q_Consulta.sql().last(), "ORDER BY \"CODIGO\"");
    EXPECT_EQ(form.Q_Consulta.fieldByName("CODIGO").asInteger(), 1);
    EXPECT_EQ(form.DBGrid1->model()->rowCount(), 3);
    EXPECT_EQ(ui::dialogs().cursor(), ui::Cursor::Default);

    // A marker on the first line is not the query's ordering: the ordering is appended after.
    form.Q_Consulta.setSql({"select codigo, nome /* Clausula ORDER BY */ from orvel.consulta",
                            "/* Clausula WHERE */ where codigo > 1"});
    form.Q_Consulta.open();
    form.CliqueTitulo(form.DBGrid1, 1);
    // mid(2) skips the two lines set above. The marker there shares its line with a condition, and
    // a fresh pair is still appended.
    EXPECT_EQ(form.Q_Consulta.sql().mid(2), QStringList({"/* Clausula WHERE */", "/* Clausula ORDER BY */",
                                                         "ORDER BY \"NOME\""}));
    // The condition still holds after the sort: of the codes 1, 2 and 3, two are above 1.
    EXPECT_EQ(form.Q_Consulta.recordCount(), 2);
}

TEST_F(BaseFormsTest, ASortThatCannotReopenLeavesTheQueryClosedAndReportsTheError)
{
    Consulta form;
    // Bound to the header as a derived form binds it.
    QObject::connect(form.DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, &form,
                     [&](int column) { ui::dispatch([&] { form.CliqueTitulo(form.DBGrid1, column); }); });
    // A query that orders without the marker breaks the contract: the appended ordering makes
    // its text invalid.
    form.Q_Consulta.setSql({"select codigo, nome from orvel.consulta", "order by codigo"});
    form.Q_Consulta.open();
    // Read while the query is open, since the failed sort leaves it closed.
    const QString field = form.Q_Consulta.field(1).name();
    // Emitting the signal follows the same path as a click on the title. ui::dispatch stands
    // between the signal and the sort, so the error ends up in reported.
    emit form.DBGrid1->horizontalHeader()->sectionClicked(1);
    EXPECT_FALSE(form.Q_Consulta.active());
    // The text is not rolled back: the new ordering stays although the reopening failed.
    EXPECT_EQ(form.Q_Consulta.sql().last(), "ORDER BY \"" + field + "\"");
    // The cursor has to be put back on the failing path too.
    EXPECT_EQ(ui::dialogs().cursor(), ui::Cursor::Default);
    EXPECT_EQ(reported.size(), 1) << field.toStdString();
}

} // namespace

namespace {

// Holds no expectations: it saves a picture of each base form to be looked at by eye.
TEST(BaseFormsLook, Screenshots)
{
    TF_Consult_Form5 consult;
    consult.show();
    ui::saveScreenshot(&consult, formstest::outputFile("f_consult_form5.png"));
    TF_Single_Form5 single;
    single.show();
    ui::saveScreenshot(&single, formstest::outputFile("f_single_form5.png"));
    TF_Global_Form5 global;
    global.show();
    ui::saveScreenshot(&global, formstest::outputFile("f_global_form5.png"));
}

} // namespace

namespace {

// A derived form whose create and destroy handlers record what they see.
class Derivada : public TF_Single_Form5 {
public:
    // Belongs to the test and must outlive the form, because FormDestroy still writes to it.
    QStringList* log;
    // Set by the derived part's own initialiser, so reading it in FormCreate shows whether that
    // part had been built.
    QString builtBy = "Derivada";

    explicit Derivada(QStringList* log) : log(log) {}

    void FormCreate(QObject* Sender) override
    {
        // The base handler runs first, so the entry is logged only if it returned normally.
        TF_Single_Form5::FormCreate(Sender);
        *log << "create:" + builtBy;
    }
    void FormShow(QObject* Sender) override { *log << "show"; }
    void FormDestroy(QObject* Sender) override
    {
        TF_Single_Form5::FormDestroy(Sender);
        *log << "destroy:" + builtBy;
    }
};

TEST(BaseFormsEvents, CreateRunsOnceOnTheWholeFormAndDestroyBeforeItIsFreed)
{
    ui::Application application;
    ui::DialogScript script;
    QStringList log;
    auto* form = application.create<Derivada>(&log);
    // Already logged when create returns, before any show. A virtual call from the base
    // constructor could not have reached this override.
    EXPECT_EQ(log, QStringList{"create:Derivada"}) << "the derived part exists when FormCreate runs";
    // This one entry has to answer both showModal calls below.
    script.onModal("F_Single_Form5", {}, ui::Result::Cancel, true);
    form->showModal();
    form->showModal();
    // Two showings give two show entries but still a single create.
    EXPECT_EQ(log, QStringList({"create:Derivada", "show", "show"}));
    application.release(form);
    // The destroy entry is looked for only after pending messages have run, so a release that
    // defers the freeing passes as well.
    application.processMessages();
    EXPECT_EQ(log.last(), "destroy:Derivada");

    // A form built without the application runs its create event when first shown.
    QStringList own;
    {
        // own is declared outside the block so that it outlives the form.
        Derivada standalone(&own);
        EXPECT_TRUE(own.isEmpty());
        standalone.show();
        // Create must come before show, since the show handler may rely on what it set up.
        EXPECT_EQ(own, QStringList({"create:Derivada", "show"}));
    }
}

} // namespace
