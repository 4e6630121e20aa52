// erp-host's main window at a real display, driven as a clerk does: Arquivo's entries through
// their keys, the dialogs' own loops, the file dialog typed into.
#include "host/gui_main_window.h"
#include "host/host_session.h"

#include "host/database/database_creator.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

using testsupport::XDisplay;

// Gives each test its own settings folder, demo database and started window, so a database opened
// or created in one test is not in the next one's recent list.
class MainWindowDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window exists, because QSettings objects already made keep their old
        // path.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
        hostdb::CreateOptions options;
        options.path = dir_.file(QStringLiteral("demo.db"));
        options.demo = true;
        demo_ = hostdb::DatabaseCreator::create(options).path;
        window_ = std::make_unique<host::GuiMainWindow>(std::make_unique<host::HostSession>(demo_), 1, 1);
        // A fatal failure in SetUp makes googletest skip the test body, so no test drives a window
        // that did not start.
        ASSERT_TRUE(window_->start());
        window_->show();
    }

    // What the window says of the database it has open: its title and its recent list.
    static bool shows(host::GuiMainWindow& window, const QString& path)
    {
        // The title is matched by file name alone, the recent list by the full path.
        if (!window.windowTitle().contains(QFileInfo(path).fileName()))
            return false;
        auto* recent = window.findChild<QMenu*>(QStringLiteral("BancosRecentes"));
        // The list must have an entry before first() may be called. The path is compared with the
        // end of the text, which leaves room for a prefix in the menu entry.
        return recent && !recent->actions().isEmpty() && recent->actions().first()->text().endsWith(path);
    }

    testsupport::TempDir settings_;
    testsupport::TempDir dir_;
    QString demo_;
    // Declared last so that it is destroyed first, while the folders with its database and
    // settings still exist.
    std::unique_ptr<host::GuiMainWindow> window_;
};

TEST_F(MainWindowDisplay, CreatingADatabaseWithCtrlNOpensItInTheSameWindow)
{
    const QString created = dir_.file(QStringLiteral("criado.db"));
    // The same pointer serves from start to end, so what it shows afterwards proves that this
    // window switched and not that another one opened.
    host::GuiMainWindow* window = window_.get();
    XDisplay::drive([&](XDisplay& person) {
        ASSERT_TRUE(person.waitForWindow(QStringLiteral("ERP Expedição")));
        person.key(QStringLiteral("ctrl+n"));
        QWidget* dialog = person.waitForWindow(QStringLiteral("Criar banco de dados"));
        ASSERT_TRUE(dialog);
        // The file's name typed over the one suggested; the schema only, without the demo data.
        person.key(QStringLiteral("ctrl+a"));
        person.type(created);
        person.key(QStringLiteral("alt+d"));
        // Waits for the box to be cleared before Return is pressed, so the dialog is not accepted
        // with the demo data still chosen.
        ASSERT_TRUE(person.waitFor([&] { return !dialog->findChild<QCheckBox*>(QStringLiteral("Demo"))->isChecked(); }));
        person.screenshot(dialog, QStringLiteral("host/display/create_database_dialog"));
        person.key(QStringLiteral("Return"));
        // Up to 60 seconds, as the whole database is created before the window can show it.
        EXPECT_TRUE(person.waitFor([&] { return shows(*window, created); }, 60000))
            << person.gui([&] { return window->windowTitle(); }).toStdString();
        EXPECT_TRUE(person.gui([&] { return window->isVisible() && window->bound(); }));
        person.screenshot(window, QStringLiteral("host/display/created_database"));
    });
    // The steps are over once drive returns, so the session is asked directly, without person.gui.
    EXPECT_EQ(window->session().databasePath(), created);
    EXPECT_TRUE(QFileInfo(created).isFile());
}

TEST_F(MainWindowDisplay, OpeningAnotherDatabaseWithCtrlOShowsItInTheSameWindow)
{
    // Made before the steps begin, because the open dialog needs an existing file. The demo option
    // is left alone, unlike in SetUp.
    hostdb::CreateOptions options;
    options.path = dir_.file(QStringLiteral("outro.db"));
    const QString other = hostdb::DatabaseCreator::create(options).path;
    host::GuiMainWindow* window = window_.get();
    XDisplay::drive([&](XDisplay& person) {
        ASSERT_TRUE(person.waitForWindow(QStringLiteral("ERP Expedição")));
        person.key(QStringLiteral("ctrl+o"));
        QWidget* dialog = person.waitForWindow(QStringLiteral("Abrir banco de dados"));
        ASSERT_TRUE(dialog);
        // Qt's own dialog speaks the session's language.
        EXPECT_TRUE(person.gui([&] {
            // One button with exactly this text is enough; findChildren also searches nested
            // widgets.
            for (QPushButton* button : dialog->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Cancelar"))
                    return true;
            return false;
        })) << "the file dialog has no Cancelar";
        person.screenshot(dialog, QStringLiteral("host/display/open_database_dialog"));
        // The file dialog's name box has the focus.
        person.type(other);
        person.key(QStringLiteral("Return"));
        // The window starts on demo.db, so neither its title nor its first recent entry can match
        // outro.db until the switch has happened.
        EXPECT_TRUE(person.waitFor([&] { return shows(*window, other); }, 60000))
            << person.gui([&] { return window->windowTitle(); }).toStdString();
        person.screenshot(window, QStringLiteral("host/display/opened_database"));
    });
    EXPECT_EQ(window->session().databasePath(), other);
    EXPECT_TRUE(window->bound());
}

} // namespace
