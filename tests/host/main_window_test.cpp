// erp-host's windows bound to the real library: the main window's database switch, its tool
// bar, status bar and recent list, and the freight bill window's selection summary. The
// screenshots left in build/test-output/host are for people (and the README) to look at.
#include "host/freight_bill_window.h"
#include "host/gui_main_window.h"
#include "host/host_session.h"

#include "host/database/database_creator.h"
#include "host/database/table_writer.h"
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/query.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/screenshot.h"
#include "tests/support/temp_dir.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

QString outputDir()
{
    const QString dir = testsupport::binaryDir() + QStringLiteral("/test-output/host");
    QDir().mkpath(dir);
    return dir;
}

// The demo database, created once for the program.
const QString& demoDatabase()
{
    static testsupport::TempDir dir;
    static const QString path = [] {
        hostdb::CreateOptions options;
        options.path = dir.file(QStringLiteral("demo.db"));
        options.demo = true;
        return hostdb::DatabaseCreator::create(options).path;
    }();
    return path;
}

// Every test works on one main window, started once for the whole program; each database switch
// unloads the library and loads it again.
class MainWindowTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The window's settings (size, recent databases) go to a folder of this program.
        static testsupport::TempDir settings;
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
        ui::DialogScript script;
        auto session = std::make_unique<host::HostSession>(demoDatabase());
        window_ = new host::GuiMainWindow(std::move(session), 1, 2);
        EXPECT_TRUE(window_->start()) << script.messageTexts().join(u'|').toStdString();
    }
    static void TearDownTestSuite()
    {
        delete window_;
        window_ = nullptr;
    }
    void TearDown() override
    {
        // Every test leaves the window on the demo database.
        if (window_->session().databasePath() != demoDatabase())
            EXPECT_TRUE(window_->openDatabase(demoDatabase())) << shown();
    }

    // A second database with only the schema and one company of its own.
    QString otherDatabase()
    {
        hostdb::CreateOptions options;
        options.path = dir_.file(QStringLiteral("outro.db"));
        const QString path = hostdb::DatabaseCreator::create(options).path;
        data::Connection connection(path, QStringLiteral("ORVEL"));
        hostdb::TableWriter(connection, QStringLiteral("ORVEL_FIS.EMPRESA"), {QStringLiteral("CODIGO_EMPRESA"), QStringLiteral("RAZAO_SOCIAL")})
            .add({7, QStringLiteral("SÉTIMA DISTRIBUIDORA LTDA")});
        return path;
    }

    // The library's object of that name, owned by its application object; null when none.
    static QObject* ownedObject(const QString& name)
    {
        ui::Application* application = ui::Application::instance();
        if (!application)
            return nullptr;
        for (QObject* object : application->ownedObjects())
            if (object->objectName() == name)
                return object;
        return nullptr;
    }

    // The messages the windows showed, for a failure's explanation.
    std::string shown() const { return (script_.messageTexts() + script_.failures()).join(QStringLiteral(" | ")).toStdString(); }

    QString status(host::GuiMainWindow& window, const char* name)
    {
        return window.findChild<QLabel*>(QLatin1String(name))->text();
    }

    static host::GuiMainWindow* window_;
    testsupport::TempDir dir_;
    ui::DialogScript script_;
};

host::GuiMainWindow* MainWindowTest::window_ = nullptr;

TEST_F(MainWindowTest, ShowsTheDatabaseCompanyLanguageAndBindingAndOffersTheLibrarysEntries)
{
    host::GuiMainWindow* window = window_;
    EXPECT_EQ(window->size(), QSize(1000, 700));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("CORVELO ALIMENTOS LTDA")));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("demo.db")));
    EXPECT_EQ(status(*window, "StatusBanco"), QStringLiteral("Banco: ") + demoDatabase());
    EXPECT_EQ(status(*window, "StatusUsuario"), QStringLiteral("Usuário: ORVEL"));
    EXPECT_EQ(status(*window, "StatusIdioma"), QStringLiteral("Idioma: Español"));
    EXPECT_EQ(status(*window, "StatusBiblioteca"), QStringLiteral("Biblioteca ligada"));
    EXPECT_EQ(window->session().diagnostic("language"), QStringLiteral("2"));

    auto* bar = window->findChild<QToolBar*>(QStringLiteral("BarraPrincipal"));
    ASSERT_NE(bar, nullptr);
    QStringList buttons;
    for (QAction* action : bar->actions()) {
        buttons << action->iconText();
        EXPECT_TRUE(action->isEnabled()) << action->iconText().toStdString();
    }
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("Mapa de Entregas"), QStringLiteral("Conhecimentos de frete")}));

    window->show();
    ui::saveScreenshot(window, outputDir() + QStringLiteral("/main_window.png"));

    const QString about = window->aboutText();
    for (const char* part : {"Qt ", "SQLite 3.", "libexpedicao.so"})
        EXPECT_TRUE(about.contains(QLatin1String(part))) << part;
}

TEST_F(MainWindowTest, OpeningAnotherDatabaseRunsTheHostsSequenceAgainOnIt)
{
    const QString other = otherDatabase();
    host::GuiMainWindow* window = window_;
    window->findChild<QComboBox*>(QStringLiteral("Idioma"))->setCurrentIndex(2);
    ASSERT_TRUE(window->bind());
    // The library lets go of the old connection when LibExit frees its data module; the old
    // connection must still be open then, and closed once the switch is done.
    const void* oldHandle = &window->session().connection();
    QPointer<ui::Application> oldApplication = ui::Application::instance();
    QPointer<QObject> dataModule = ownedObject(QStringLiteral("DataModule_Library"));
    ASSERT_TRUE(dataModule);
    bool openWhenReleased = false;
    QObject::connect(dataModule, &QObject::destroyed,
                     [&] { openWhenReleased = data::Connection::fromHandle(oldHandle) != nullptr; });
    ASSERT_TRUE(window->openDatabase(other)) << shown();
    EXPECT_TRUE(dataModule.isNull());
    EXPECT_TRUE(openWhenReleased) << "the old connection closed before the library let go of it";
    EXPECT_EQ(data::Connection::fromHandle(oldHandle), nullptr) << "the old connection is still open";
    // Unloaded and loaded again: a new application object with the shared objects created anew.
    EXPECT_TRUE(oldApplication.isNull());
    ASSERT_NE(ownedObject(QStringLiteral("DataModule_Library")), nullptr);
    EXPECT_EQ(ui::Application::instance()->ownedObjects().size(), 6);

    EXPECT_EQ(window->session().databasePath(), other);
    EXPECT_TRUE(window->session().libraryLoaded());
    EXPECT_TRUE(window->bound());
    // The library's parameter rows were written to the new database and taken from it.
    {
        data::Connection check(other, QStringLiteral("ORVEL"));
        data::Database db(QStringLiteral("check"));
        db.attach(&check);
        data::Query rows;
        rows.setDatabaseName(db.name());
        rows.setSql({QStringLiteral("select count(*) N from orvel.orvel_session where name like '*BDE*%'")});
        rows.open();
        EXPECT_EQ(rows.fieldByName(QStringLiteral("N")).asInteger(), 0);
    }
    // The company list is the new database's; its only company is the one bound.
    auto* companies = window->findChild<QComboBox*>(QStringLiteral("Empresa"));
    ASSERT_EQ(companies->count(), 1);
    EXPECT_EQ(window->company(), 7);
    EXPECT_EQ(status(*window, "StatusEmpresa"), QStringLiteral("Empresa: 7 - SÉTIMA DISTRIBUIDORA LTDA"));
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("outro.db")));
    // The reloaded library read its parameter rows from the new database: the language kept,
    // the rows taken.
    EXPECT_EQ(window->session().diagnostic("language"), QStringLiteral("3"));
    EXPECT_EQ(window->recentDatabases().mid(0, 2), (QStringList{other, demoDatabase()}));

    // And back: the demo's companies again, company 7 is not there so the first is taken.
    ASSERT_TRUE(window->openDatabase(demoDatabase()));
    EXPECT_EQ(companies->count(), 3);
    EXPECT_EQ(window->company(), 1);
    EXPECT_EQ(window->session().diagnostic("language"), QStringLiteral("3"));
    window->findChild<QComboBox*>(QStringLiteral("Idioma"))->setCurrentIndex(1);
    EXPECT_TRUE(window->bind());
}

TEST_F(MainWindowTest, AFileThatIsNotADatabaseIsReportedAndTheCurrentOneStays)
{
    host::GuiMainWindow* window = window_;
    script_.setMessageHandler([](const ui::DialogRecord&) { return ui::Result::OK; });
    EXPECT_FALSE(window->openDatabase(dir_.file(QStringLiteral("nao-existe.db"))));
    ASSERT_EQ(script_.messages().size(), 1);
    EXPECT_EQ(window->session().databasePath(), demoDatabase());
    EXPECT_TRUE(window->bound());
    EXPECT_TRUE(window->session().libraryLoaded());
}

TEST_F(MainWindowTest, RemembersTheLastFiveDatabases)
{
    QSettings settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("erp-host"), QStringLiteral("erp-host"));
    QStringList seven;
    for (int i = 1; i <= 7; ++i)
        seven << dir_.file(QStringLiteral("db%1.db").arg(i));
    settings.setValue(QStringLiteral("databases/recent"), seven);
    settings.sync();

    const QString other = otherDatabase();
    ASSERT_TRUE(window_->openDatabase(other)) << shown();
    const QStringList recent = window_->recentDatabases();
    ASSERT_EQ(recent.size(), host::GuiMainWindow::maxRecent);
    EXPECT_EQ(recent.front(), other);
    EXPECT_EQ(recent.mid(1), seven.mid(0, 4));
}

TEST_F(MainWindowTest, TheLanguageBoundIsTheOneTheNextStartTakes)
{
    auto* languages = window_->findChild<QComboBox*>(QStringLiteral("Idioma"));
    for (int index : {2, 0, 1}) {
        languages->setCurrentIndex(index);
        ASSERT_TRUE(window_->bind());
        EXPECT_EQ(host::GuiMainWindow::rememberedLanguage(), index + 1);
    }
    // The Arquivo menu: one entry per mnemonic.
    QMenu* file = window_->menuBar()->actions().first()->menu();
    QStringList mnemonics;
    for (QAction* entry : file->actions()) {
        const qsizetype at = entry->text().indexOf(u'&');
        if (at >= 0)
            mnemonics << entry->text().mid(at + 1, 1).toLower();
    }
    EXPECT_EQ(QSet<QString>(mnemonics.cbegin(), mnemonics.cend()).size(), mnemonics.size()) << mnemonics.join(u' ').toStdString();
}

TEST_F(MainWindowTest, CreatingADatabaseFromTheWindowOpensIt)
{
    host::GuiMainWindow* window = window_;
    const QString created = dir_.file(QStringLiteral("novo.db"));
    ASSERT_TRUE(window->createDatabase(created, false)) << shown();
    EXPECT_EQ(window->session().databasePath(), created);
    EXPECT_TRUE(window->bound());
    EXPECT_TRUE(script_.messages().isEmpty());
}

TEST_F(MainWindowTest, FreightBillWindowSumsTheSelectionInItsStatusBar)
{
    auto* bills = host::FreightBillWindow::open(window_->session(), window_);
    bills->setPeriod(QDate(2000, 1, 1), QDate(2100, 12, 31));
    bills->setStatuses(true, true, true);
    bills->refresh();
    const int listed = bills->Q_Fretes->recordCount();
    ASSERT_GE(listed, 3);

    auto* summary = bills->findChild<QLabel*>(QStringLiteral("Selecao"));
    EXPECT_TRUE(summary->text().startsWith(QStringLiteral("0 de %1 ").arg(listed))) << summary->text().toStdString();

    // The first three bills, their total read from the list itself.
    double expected = 0;
    for (int row = 0; row < 3; ++row) {
        bills->Q_Fretes->setRecNo(row);
        expected += bills->Q_Fretes->fieldByName(QStringLiteral("VALOR_TOTAL")).asFloat();
        bills->selectBill(bills->Q_Fretes->fieldByName(QStringLiteral("NUMERO_CTRC")).asInteger());
    }
    EXPECT_EQ(bills->selectedCount(), 3);
    EXPECT_NEAR(bills->selectedTotal(), expected, 0.005);
    EXPECT_TRUE(summary->text().startsWith(QStringLiteral("3 de %1 ").arg(listed))) << summary->text().toStdString();
    EXPECT_TRUE(summary->text().contains(QStringLiteral("R$ "))) << summary->text().toStdString();
    ui::saveScreenshot(bills, outputDir() + QStringLiteral("/freight_bill_window.png"));

    bills->findChild<QPushButton*>(QStringLiteral("B_SelecionaTodos"))->click();
    EXPECT_EQ(bills->selectedCount(), listed);
    bills->findChild<QPushButton*>(QStringLiteral("B_LimpaSelecao"))->click();
    EXPECT_EQ(bills->selectedCount(), 0);
    EXPECT_EQ(bills->selectedTotal(), 0.0);
    EXPECT_TRUE(summary->text().startsWith(QStringLiteral("0 de "))) << summary->text().toStdString();
    bills->close();
}

} // namespace
