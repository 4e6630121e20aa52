// The accounting inconsistency window at a real display, reached as the host's Diagnóstico menu
// raises an on-line accounting error: its grid of one-line rows, and Imprime through the real
// print dialog to a PDF file.
#include "host/gui_main_window.h"
#include "host/host_session.h"

#include "host/database/database_creator.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QProgressDialog>
#include <QSettings>
#include <QTableView>

#include <gtest/gtest.h>

namespace {

using testsupport::XDisplay;

TEST(AccountingWindowDisplay, ImprimePrintsTheInconsistenciesThroughThePrintDialog)
{
    testsupport::TempDir settings;
    testsupport::TempDir dir;
    // Set before the window is built, so user-scope INI settings are read from and written to an
    // empty temporary folder instead of the real user's.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    hostdb::CreateOptions options;
    options.path = dir.file(QStringLiteral("demo.db"));
    options.demo = true;
    const QString demo = hostdb::DatabaseCreator::create(options).path;
    host::GuiMainWindow window(std::make_unique<host::HostSession>(demo), 1, 1);
    ASSERT_TRUE(window.start());
    window.show();
    const QString pdf = dir.file(QStringLiteral("inconsistencias.pdf"));

    // The steps wait for a window before sending keys to it, since keys go to whatever has the
    // focus. An ASSERT in here leaves the lambda, not the test, so the final check on the PDF
    // still runs.
    XDisplay::drive([&](XDisplay& person) {
        ASSERT_TRUE(person.waitForWindow(QStringLiteral("ERP Expedição")));
        person.key(QStringLiteral("alt+d"));
        person.key(QStringLiteral("o"));
        // Held by QPointer because closing may destroy the window; the last wait accepts a null
        // pointer as well as a hidden window.
        const QPointer<QWidget> accounting = person.waitForWindow(QString::fromUtf8("Inconsistências Contábeis"));
        ASSERT_TRUE(accounting);
        auto* grid = person.gui([&] { return accounting->findChild<QTableView*>(QStringLiteral("cxGrid1")); });
        ASSERT_TRUE(grid);
        EXPECT_GT(person.gui([&] { return grid->model()->rowCount(); }), 0);
        // The limit is one text line plus 8 pixels; with a font 15 high that is 23, while two
        // wrapped lines need at least 30.
        EXPECT_LE(person.gui([&] { return grid->rowHeight(0); }), person.gui([&] { return grid->fontMetrics().height() + 8; }))
            << "one line per row";
        person.screenshot(accounting, QStringLiteral("forms/display/accounting_window"));

        person.key(QStringLiteral("alt+i"));
        QPrintDialog* dialog = nullptr;
        // Found by type among the top-level widgets, which avoids depending on the dialog's title.
        // If several match, the last one is kept.
        ASSERT_TRUE(person.waitFor([&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<QPrintDialog*>(w); d && d->isVisible())
                    dialog = d;
            return dialog != nullptr;
        })) << "the print dialog shows";
        // A progress window still visible at this point would share the screen with the print
        // dialog.
        EXPECT_TRUE(person.gui([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                    return false;
            return true;
        })) << "alone";
        auto* name = person.gui([&] { return dialog->findChild<QLineEdit*>(QStringLiteral("filename")); });
        ASSERT_TRUE(name);
        person.click(name);
        // Selects the suggested name so that typing replaces it instead of adding to it.
        person.key(QStringLiteral("ctrl+a"));
        person.type(pdf);
        person.key(QStringLiteral("Return"));
        // The size of a missing file is 0, so one condition covers both "not created yet" and
        // "still empty". A new QFileInfo on each poll avoids a cached size; the limit is one
        // minute.
        EXPECT_TRUE(person.waitFor([&] { return QFileInfo(pdf).size() > 0; }, 60000));
        ASSERT_TRUE(person.waitForWindow(QString::fromUtf8("Inconsistências Contábeis")));
        person.key(QStringLiteral("Escape"));
        EXPECT_TRUE(person.waitFor([&] { return !accounting || !accounting->isVisible(); }));
    });
    EXPECT_GT(QFileInfo(pdf).size(), 0);
}

} // namespace
