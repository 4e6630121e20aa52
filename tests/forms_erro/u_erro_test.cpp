// The exception dialog: the database's text for an error, the technical message, the copy
// command, closing, and the accounting marker.
#include "forms/u_erro.h"
#include "datamodule/u_datamodule_library.h"
#include "tests/datamodule/fixture/host_db.h"
#include "tests/support/temp_dir.h"

#include "platform/error/database_error.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/screenshot.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// Members are declared in the order they depend on each other: db opens inside dir, and module,
// which SetUp points at db's connection, is destroyed before it. module is optional so that a test
// can drop it and see the dialog work without a database.
class ErroTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    spinetest::HostDb db{dir.path()};
    std::optional<TDataModule_Library> module;
    TF_Erro form;
    ui::DialogScript script;
    QStringList shown; // what Memo1 held each time the dialog ran

    void SetUp() override
    {
        module.emplace(db.settings());
        module->DBSync(&db.connection());
        // This one registration answers every run of the dialog in a test, so a second Translate
        // adds a second entry to shown. The text has to be read inside the handler, while the
        // dialog is up.
        script.onModal("F_Erro", [this](QWidget&) { shown << form.Memo1->toPlainText(); }, ui::Result::OK, true);
    }

    // Counts the modal entries alone, since the script's records carry a type and may hold other
    // kinds.
    int runs() const
    {
        int count = 0;
        for (const ui::DialogRecord& record : script.records())
            count += record.type == ui::DialogRecord::Type::Modal ? 1 : 0;
        return count;
    }
};

TEST_F(ErroTest, ShowsTheDatabasesTextAndKeepsTheRawMessage)
{
    const std::runtime_error error("ORA-00001: unique constraint (ORVEL.PK_X) violated");
    form.Translate(nullptr, error);
    // Comparing the whole list also proves that the dialog ran exactly once.
    EXPECT_EQ(shown, QStringList{"Registro já cadastrado. Verifique os dados informados."});
    EXPECT_EQ(form.sMensagemTecnica, "ORA-00001: unique constraint (ORVEL.PK_X) violated");

    // A message the database does not know comes back as it is.
    form.Translate(nullptr, data::DatabaseError(QStringLiteral("Falha própria\nsegunda linha")));
    EXPECT_EQ(shown.last(), "Falha própria\nsegunda linha");
}

TEST_F(ErroTest, TheAccountingMarkerInExactCaseShowsNoDialog)
{
    // An ordinary error first gives both checks a baseline: one run and a known technical message.
    // The marked error must change neither of them, while the lower-case spelling in the third
    // call takes the normal path and changes both.
    form.Translate(nullptr, std::runtime_error("ORA-20001: first"));
    form.Translate(nullptr, std::runtime_error("ORA-20999: CTB_ONLINE lancamento inconsistente"));
    EXPECT_EQ(runs(), 1);
    EXPECT_EQ(form.sMensagemTecnica, "ORA-20001: first") << "the accounting path leaves the last error";

    form.Translate(nullptr, std::runtime_error("ORA-20999: ctb_online em minusculas"));
    EXPECT_EQ(runs(), 2);
    EXPECT_EQ(form.sMensagemTecnica, "ORA-20999: ctb_online em minusculas");
}

TEST_F(ErroTest, CopyAfterTwoErrorsCopiesTheSecond)
{
    form.Translate(nullptr, std::runtime_error("primeiro erro"));
    form.Translate(nullptr, std::runtime_error("ORA-01400: cannot insert NULL\nlinha 2"));
    form.Copiarinformaestcnicas1->trigger();
    // The headings and the breaks around the two texts are CRLF, but the line break inside the
    // technical message stays a bare LF as it was raised. Nothing of "primeiro erro" may remain.
    EXPECT_EQ(script.clipboard(), "****** Mensagem Exibida ******\r\n"
                                  "Campo obrigatório não informado.\r\n"
                                  "\r\n"
                                  "****** Mensagem Técnica ******\r\n"
                                  "ORA-01400: cannot insert NULL\nlinha 2\r\n");
}

TEST_F(ErroTest, WhenTheMessageQueryFailsTheRawMessageIsShown)
{
    module.reset(); // no Data_Base any more
    form.Translate(nullptr, std::runtime_error("ORA-00001: duplicado"));
    EXPECT_EQ(shown, QStringList{"ORA-00001: duplicado"});
    // Only the beginning is compared, because the rest is the failure's own wording. The user sees
    // the raw message alone, and the reason the lookup failed goes into the technical message
    // after a CRLF.
    EXPECT_TRUE(form.sMensagemTecnica.startsWith("ORA-00001: duplicado\r\nFalha ao obter a mensagem: "))
        << form.sMensagemTecnica.toStdString();
}

// The scripted answer is Cancel while showModal must return OK, so the OK can only come from the
// form's own handling of the key or the button. No database is needed, as Translate is not called.
TEST(ErroDialog, EnterOnTheMessageAndOkCloseTheDialog)
{
    TF_Erro form;
    ui::DialogScript script;
    bool stillRunning = true;
    script.onModal("F_Erro", [&](QWidget&) {
        form.Memo1->setFocus();
        // Return would normally insert a line break in a text edit, so the key is sent to Memo1
        // itself to show that it closes the dialog instead.
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        stillRunning = form.isRunningModal();
    }, ui::Result::Cancel);
    script.onModal("F_Erro", [&](QWidget&) {
        form.SpeedButton1->click();
        // The earlier value is kept in the OR, so a dialog that stayed open after Enter still
        // fails the test even if the button closes the second one.
        stillRunning = stillRunning || form.isRunningModal();
    }, ui::Result::Cancel);
    EXPECT_EQ(form.showModal(), ui::Result::OK);
    EXPECT_EQ(form.showModal(), ui::Result::OK);
    EXPECT_FALSE(stillRunning);
}

TEST(ErroDialog, ScreenshotOfTheDialog)
{
    testsupport::TempDir dir;
    spinetest::HostDb db(dir.path());
    TDataModule_Library module(db.settings());
    module.DBSync(&db.connection());
    TF_Erro form;
    ui::DialogScript script;
    script.onModal("F_Erro", [&](QWidget& shown) {
        EXPECT_EQ(shown.size(), QSize(479, 208));
        EXPECT_TRUE(shown.windowFlags().testFlag(Qt::FramelessWindowHint));
        // The red disc of the symbol is there when the dialog shows.
        const QImage symbol = form.Image2->pixmap().toImage();
        // The size must hold before a pixel is read: (10, 28) lies inside 53 by 57, on the middle
        // row. A failed ASSERT leaves only this lambda, so the screenshot is skipped but the test
        // goes on.
        ASSERT_EQ(symbol.size(), QSize(53, 57));
        EXPECT_EQ(symbol.pixelColor(10, 28).rgb(), QColor(200, 30, 30).rgb());
        const QString folder = testsupport::binaryDir() + QStringLiteral("/test-output/forms_erro");
        QDir().mkpath(folder);
        ui::saveScreenshot(&shown, folder + QStringLiteral("/f_erro.png"));
    });
    // The handler above, with its checks, runs during this call, when the form shows itself.
    form.Translate(nullptr, std::runtime_error("ORA-02292: integrity constraint (ORVEL_VEN.FK_ROMANEIO) violated - child record found"));
}

} // namespace
