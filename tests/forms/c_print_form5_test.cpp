// The report-parameter base form: layout, the guard around Visualiza and Imprime, the
// translations and the preview.
#include "forms/c_print_form5.h"
#include "forms/u_preview.h"
#include "datamodule/u_datamodule_library.h"
#include "tests/datamodule/fixture/host_db.h"
#include "tests/forms/fixture.h"
#include "tests/support/temp_dir.h"

#include "platform/report/label.h"
#include "platform/report/memory_pipeline.h"
#include "platform/report/report.h"
#include "platform/ui/abort.h"
#include "platform/ui/application.h"
#include "platform/ui/click_handler.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/exit_processing.h"
#include "platform/ui/screenshot.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// A report form as the contract wants it: its own handlers for both buttons, a field whose
// exit validates, and a memo.
class Relatorio : public TF_Print_Form5 {
public:
    QLineEdit* edtData;
    QLineEdit* edtRomaneio;
    QPlainTextEdit* mmoObs;
    // Gets the sender's name once per call that returns from the base handler, so its length
    // counts the clicks that got through and its order tells which button came first.
    QStringList ran;
    // Runs as the last step of the handler; a test replaces it to click again, throw or abort
    // while the report is "running". The default does nothing, so it can be called unset.
    std::function<void(QObject*)> body = [](QObject*) {};
    // Read by the exit handler of edtData; false makes leaving that field fail.
    bool dataValida = true;

    Relatorio()
    {
        setObjectName("F_RTeste");
        edtData = new QLineEdit(this);
        edtData->setObjectName("edtData");
        edtData->setGeometry(20, 60, 100, 21);
        edtRomaneio = new QLineEdit(this);
        edtRomaneio->setObjectName("edtRomaneio");
        edtRomaneio->setGeometry(20, 90, 100, 21);
        mmoObs = new QPlainTextEdit(this);
        mmoObs->setObjectName("mmoObs");
        mmoObs->setGeometry(20, 120, 200, 60);
        // The message alone would let the click go on. The abort unwinds out of the focus change,
        // which is what keeps the report handler from running.
        ui::onExit(edtData, [this] {
            if (!dataValida) {
                ui::dialogs().messageBox(ui::MessageKind::Warning, {}, QString::fromUtf8("Data inválida!"));
                ui::abort();
            }
        });
        // Imprime runs the Visualiza handler, told apart by Sender, as the delivery map does.
        ui::setOnClick(B_Imprime, [this](QObject* sender) { B_VisualizaClick(sender); });
    }

    void B_VisualizaClick(QObject* Sender) override
    {
        // The base call comes first because an exception from it must skip the two lines below;
        // ran then stays without the name.
        TF_Print_Form5::B_VisualizaClick(Sender);
        // Recorded before body, so a body that throws still leaves its name in ran.
        ran << Sender->objectName();
        body(Sender);
    }
};

class PrintFormTest : public ::testing::Test {
protected:
    // Declared before form, whose initialiser calls create on it; members are initialised in
    // declaration order.
    ui::Application application;
    ui::DialogScript script;
    // Texts of the exceptions that reach the application's handler. An abort is expected to leave
    // no entry here.
    QStringList reported;
    Relatorio* form = application.create<Relatorio>();

    void SetUp() override
    {
        application.setOnException([this](const std::exception& e) { reported << ui::messageOf(e); });
    }

    // Shows the form modally and runs look while it is open. Focus and key checks need an active
    // window, hence the wait. The ASSERT leaves just the lambda, so when activation fails look is
    // skipped and the form still closes with Cancel.
    void run(const std::function<void()>& look)
    {
        script.onModal("F_RTeste", [&](QWidget& w) {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            look();
        }, ui::Result::Cancel);
        // Blocks until the form closes, so the script above has to be registered first.
        form->showModal();
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    }
};

TEST(PrintFormLayout, ToolbarButtonsAndHiddenOnes)
{
    TF_Print_Form5 form;
    form.show();
    EXPECT_EQ(form.objectName(), "F_Print_Form5");
    EXPECT_EQ(form.windowTitle(), "Relatorio");
    EXPECT_EQ(form.size(), QSize(481, 199));
    // Equal limits mean the form cannot be resized.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_TRUE(form.keyPreview());
    EXPECT_EQ(form.contextMenuPolicy(), Qt::DefaultContextMenu) << "no popup menu";
    EXPECT_TRUE(form.PrintDialog1.pageNumbers);
    struct Button {
        QToolButton* button;
        const char* caption;
        const char* hint;
        bool hidden;
    } buttons[] = {
        {form.B_Visualiza, "&Visualiza", "Exibir o relatório em vídeo", false},
        {form.B_Imprime, "&Imprime", "Imprimir o relatório", false},
        {form.B_Exportar, "E&xportar", "Exportar", true},
        {form.B_Envia, "&Envia", "Enviar E-mail", true},
        {form.B_Sair, "&Sair", "Fechar a janela", false},
    };
    for (const Button& b : buttons) {
        SCOPED_TRACE(b.caption);
        EXPECT_EQ(b.button->text(), QString::fromUtf8(b.caption));
        EXPECT_EQ(b.button->toolTip(), QString::fromUtf8(b.hint));
        EXPECT_EQ(b.button->isHidden(), b.hidden);
        EXPECT_EQ(b.button->size(), QSize(65, 26));
    }
    // Hidden buttons take no place on the bar.
    EXPECT_EQ(form.B_Visualiza->x(), 0);
    // Buttons are 65 wide, so the three visible ones start at 0, 65 and 130 and ToolButton1
    // follows at 195. If the two hidden ones kept their place before B_Sair, it would start at
    // 260.
    EXPECT_EQ(form.B_Imprime->x(), 65);
    EXPECT_EQ(form.B_Sair->x(), 130);
    EXPECT_EQ(form.ToolButton1->x(), 195);
}

TEST_F(PrintFormTest, TheGuardPassesTheSenderAndDropsASecondClickWhileTheFirstRuns)
{
    // Counts entries into body, and just the first one clicks again. Without that condition a
    // guard that let clicks through would recurse without end instead of failing the test.
    int inner = 0;
    form->body = [&](QObject*) {
        EXPECT_TRUE(form->botaoClicado());
        if (++inner == 1) {
            form->B_Visualiza->click(); // dropped
            form->B_Imprime->click();   // dropped too: one guard for both
        }
    };
    run([&] {
        form->B_Visualiza->click();
        EXPECT_EQ(form->ran, QStringList{"B_Visualiza"});
        EXPECT_FALSE(form->botaoClicado());
        // The first run has ended, so this click passes. It reaches the same override with
        // B_Imprime as sender, which is why the second name differs.
        form->B_Imprime->click();
        EXPECT_EQ(form->ran, QStringList({"B_Visualiza", "B_Imprime"}));
    });
    EXPECT_TRUE(reported.isEmpty());
    EXPECT_TRUE(script.messages().isEmpty()) << "a dropped click shows nothing";
}

TEST_F(PrintFormTest, TheGuardResetsAfterARaisingOrAbortingHandler)
{
    // The first click throws, the second aborts and the third returns normally. A guard left set
    // by the throw would drop the later clicks and calls would stay at 1.
    int calls = 0;
    form->body = [&](QObject*) {
        ++calls;
        if (calls == 1)
            throw std::runtime_error("ORA-00942: table or view does not exist");
        if (calls == 2)
            ui::abort();
    };
    run([&] {
        for (int i = 0; i < 3; ++i)
            form->B_Visualiza->click();
        EXPECT_FALSE(form->botaoClicado());
    });
    EXPECT_EQ(calls, 3);
    // Two handlers ended by exception but one text is reported: the abort is silent.
    EXPECT_EQ(reported, QStringList{"ORA-00942: table or view does not exist"});
}

TEST_F(PrintFormTest, AFailingFieldValidationStopsTheReportHandler)
{
    run([&] {
        // The field must hold the focus first, or there is no exit to validate.
        form->edtData->setFocus();
        form->dataValida = false;
        // QAbstractButton::click() does not move the focus by itself, so the exit handler runs
        // because the form takes the focus out of the field before the report.
        form->B_Visualiza->click();
        EXPECT_TRUE(form->ran.isEmpty());
        EXPECT_TRUE(form->edtData->hasFocus()) << "the focus goes back to the offending field";
        form->dataValida = true;
        form->B_Visualiza->click();
        EXPECT_EQ(form->ran, QStringList{"B_Visualiza"});
        EXPECT_FALSE(form->edtData->hasFocus()) << "the focus left the field before the report";
    });
    // One message for two clicks: the second exit found the date valid.
    EXPECT_EQ(script.messageTexts(), QStringList{QString::fromUtf8("Data inválida!")});
    EXPECT_TRUE(reported.isEmpty());
}

TEST_F(PrintFormTest, EnterMovesToTheNextFieldEscDoesNothing)
{
    run([&] {
        form->edtData->setFocus();
        QTest::keyClick(form->edtData, Qt::Key_Return);
        EXPECT_TRUE(form->edtRomaneio->hasFocus());
        form->mmoObs->setFocus();
        QTest::keyClick(form->mmoObs, Qt::Key_Return);
        // The memo keeps Return as a line break instead of passing the focus on.
        EXPECT_EQ(form->mmoObs->toPlainText(), "\n");
        QTest::keyClick(form->mmoObs, Qt::Key_Escape);
        EXPECT_TRUE(form->isRunningModal());
        form->B_Sair->click();
        EXPECT_FALSE(form->isRunningModal());
    });
}

TEST(PrintFormLanguage, CaptionsHintsAndMessageBoxesFollowTheDispatcher)
{
    testsupport::TempDir dir;
    spinetest::HostDb db(dir.path());
    TDataModule_Library module(db.settings());
    // The global points at a local, so it is set before the form is created and cleared again at
    // the end of the test.
    DataModule_Library = &module;
    ui::Application application;
    auto* form = application.create<TF_Print_Form5>();
    ui::DialogScript script;
    struct Case {
        int language;
        const char* caption;
        const char* visualiza;
        const char* sair;
        const char* sairHint;
        const char* warning;
        const char* yes;
        const char* cancel;
    } cases[] = {
        {2, "Reporte", "&Ver", "&Salir", "Cierre la ventana", "Advertencia", "&Sí", "Cancelar"},
        {3, "Report", "&View", "E&xit", "Close the window", "Warning", "&Yes", "Cancel"},
        {1, "Relatorio", "&Visualiza", "&Sair", "Fechar a janela", "Warning", "&Yes", "Cancel"},
    };
    // The order 2, 3, 1 ends on a change back to the Portuguese form captions. Language 1 still
    // expects the English "Warning", "&Yes" and "Cancel" for the message boxes, the same as
    // language 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        module.siLangDispatcher_Main.setActiveLanguage(c.language);
        EXPECT_EQ(form->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(form->B_Visualiza->text(), QString::fromUtf8(c.visualiza));
        EXPECT_EQ(form->B_Sair->text(), QString::fromUtf8(c.sair));
        EXPECT_EQ(form->B_Sair->toolTip(), QString::fromUtf8(c.sairHint));
        EXPECT_EQ(ui::dialogs().kindCaption(ui::MessageKind::Warning), QString::fromUtf8(c.warning));
        EXPECT_EQ(ui::dialogs().buttonText(ui::Button::Yes), QString::fromUtf8(c.yes));
        EXPECT_EQ(ui::dialogs().buttonText(ui::Button::Cancel), QString::fromUtf8(c.cancel));
    }
    module.siLangDispatcher_Main.setActiveLanguage(2);
    // The answer is queued beforehand because messageBox waits for it.
    script.answerMessage(ui::Result::No);
    ui::dialogs().messageBox(ui::MessageKind::Warning, {}, "x", ui::Button::Yes | ui::Button::No);
    EXPECT_EQ(script.messages().first().caption, "Advertencia");
    EXPECT_EQ(form->B_Exportar->text(), "E&xportar") << "no entry for B_Exportar";
    module.siLangDispatcher_Main.setActiveLanguage(1);
    // The form goes while the module and its dispatcher still exist; the pointer is cleared after
    // that.
    application.destroy(form);
    DataModule_Library = nullptr;
}

TEST_F(PrintFormTest, PreviewShowsTheReportAndReleasesTheWindowAlsoWhenItFails)
{
    formstest::SampleReport sample;
    report::Report& report = sample.report;
    // A QPointer turns null when its widget is destroyed, which is how the release is observed.
    QPointer<TF_Preview> shown;
    script.onModal("F_Preview", [&](QWidget& w) { shown = qobject_cast<TF_Preview*>(&w); });
    form->Preview(form, &report);
    // The window still exists when Preview returns; it disappears once pending messages are
    // processed below.
    ASSERT_TRUE(shown);
    EXPECT_EQ(F_Preview, shown.data());
    application.processMessages();
    EXPECT_FALSE(shown) << "released after the modal run";

    // From here both the report and the window raise. The check accepts either exception, as long
    // as one reaches the caller and the window is released.
    report.setBeforePrint([](report::Report&) { throw std::runtime_error("falha no relatório"); });
    script.onModal("F_Preview", [&](QWidget& w) {
        shown = qobject_cast<TF_Preview*>(&w);
        throw std::runtime_error("falha na janela");
    });
    EXPECT_THROW(form->Preview(form, &report), std::exception);
    application.processMessages();
    EXPECT_FALSE(shown);
}

} // namespace

namespace {

TEST(PrintFormLook, Screenshot)
{
    TF_Print_Form5 form;
    form.show();
    // Writes an image for a person to look at; there is no comparison.
    ui::saveScreenshot(&form, formstest::outputFile("f_print_form5.png"));
}

} // namespace
