// The delivery map at a real display, opened from the host's menu and used as a clerk does: the
// period typed, a manifest typed (letters are text, not a search) and another picked with F3,
// the preview paged, Imprime through the real print dialog to a PDF file with every page,
// Exportar to a workbook and to PDF, and a long print cancelled.
#include "host/gui_main_window.h"
#include "host/host_session.h"

#include "host/database/database_creator.h"
#include "platform/report/viewer.h"
#include "tests/support/temp_dir.h"
#include "tests/support/x_display.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QProcess>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using testsupport::XDisplay;

// The pages of a PDF file as pdfinfo counts them; 0 when it cannot be read.
int pdfPages(const QString& file)
{
    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {file});
    // waitForFinished also returns false when pdfinfo could not be started, so a missing tool
    // gives 0 as well.
    if (!pdfinfo.waitForFinished(30000) || pdfinfo.exitCode() != 0)
        return 0;
    // For a line such as "Pages:          12" the group captures 12.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromUtf8(pdfinfo.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

template <class T>
T* child(XDisplay& person, QWidget* window, const char* name)
{
    // The search covers all descendants and gives null when no widget has both this type and this
    // name, so a renamed control shows up as a null pointer in the test.
    return person.gui([&] { return window->findChild<T*>(QString::fromLatin1(name)); });
}

// The first visible top-level window of a kind (Qt's own dialogs have no title to wait for).
template <class T>
T* shownWindow(XDisplay& person)
{
    // Stays null when the wait runs out, which callers must check. Hidden windows are skipped
    // because Qt also lists top-level widgets that are not on screen.
    T* found = nullptr;
    person.waitFor([&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* t = qobject_cast<T*>(w); t && t->isVisible())
                found = t;
        return found != nullptr;
    });
    return found;
}

// Drives the real main window over a demo database of its own. Each test calls start, opens the
// map with openMap inside XDisplay::drive, and then compares the files it produced with what the
// command-line program makes from the same database.
class DeliveryMapDisplay : public ::testing::Test {
protected:
    void SetUp() override
    {
        // User settings in INI format go to a temporary folder, so choices remembered on this
        // machine neither affect the test nor get changed by it. QSettings honours the path only
        // for objects created afterwards, so this has to come before the window.
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    }

    // Kept apart from SetUp because the tests need databases of different size. It returns void
    // because ASSERT_TRUE can only be used in a void function.
    void start(int scale = 1)
    {
        hostdb::CreateOptions options;
        options.path = dir_.file(QStringLiteral("demo.db"));
        options.demo = true;
        options.scale = scale;
        // The path is kept so that batchPages can print from the same data.
        demo_ = hostdb::DatabaseCreator::create(options).path;
        window_ = std::make_unique<host::GuiMainWindow>(std::make_unique<host::HostSession>(demo_), 1, 1);
        ASSERT_TRUE(window_->start());
        window_->show();
    }

    // Relatórios › Mapa de Entregas by its keys, then the period typed into both date boxes.
    QWidget* openMap(XDisplay& person, const QString& from, const QString& to)
    {
        // Failures are returned as null, since a fatal assertion is not possible in a function
        // with a result. The caller asserts on the pointer.
        if (!person.waitForWindow(QStringLiteral("ERP Expedição")))
            return nullptr;
        person.key(QStringLiteral("alt+r"));
        person.key(QStringLiteral("m"));
        QWidget* map = person.waitForWindow(QStringLiteral("Mapa de Entregas"));
        if (!map)
            return nullptr;
        for (const auto& [name, date] : {std::pair{"edtDataInicial", from}, std::pair{"edtDataFinal", to}}) {
            auto* edit = child<QLineEdit>(person, map, name);
            person.click(edit);
            // The box supplies the slashes itself. With the cursor at the start, 05/03/2024 is
            // typed as 05032024 and must then read as the full date.
            person.key(QStringLiteral("Home"));
            person.type(QString(date).remove(QLatin1Char('/')));
            EXPECT_TRUE(person.waitFor([&] { return edit->text() == date; })) << person.gui([&] { return edit->text(); }).toStdString();
        }
        return map;
    }

    // The print dialog's "print to file" with `file` typed into its name box, then Print.
    static void printToFile(XDisplay& person, const QString& file)
    {
        // Waits for the dialog itself, so it can be called directly after the key that starts the
        // print.
        QPrintDialog* dialog = shownWindow<QPrintDialog>(person);
        ASSERT_TRUE(dialog) << "the print dialog shows";
        // The progress window belongs to the making of the pages, which must not begin before the
        // dialog has been answered.
        EXPECT_TRUE(person.gui([] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<QProgressDialog*>(w) && w->isVisible())
                    return false;
            return true;
        })) << "the print dialog comes alone";
        auto* name = child<QLineEdit>(person, dialog, "filename");
        ASSERT_TRUE(name);
        person.click(name);
        // Selecting everything first makes the typed path replace the name already in the box.
        person.key(QStringLiteral("ctrl+a"));
        person.type(file);
        person.screenshot(dialog, QStringLiteral("delivery_map/display/print_dialog"));
        person.key(QStringLiteral("Return"));
    }

    // The pages erp-host delivery-map writes for the same parameters.
    int batchPages(const QStringList& arguments)
    {
        // Gives the tests a page count that does not come from the window. The output name is
        // always the same, so a second call in one test replaces the first file. The checks are
        // non-fatal because the function returns a value, and an unreadable result counts as 0
        // pages.
        const QString pdf = dir_.file(QStringLiteral("batch.pdf"));
        QProcess host;
        host.start(QStringLiteral(ERP_BINARY_DIR "/bin/erp-host"),
                   QStringList{QStringLiteral("delivery-map"), QStringLiteral("--db"), demo_, QStringLiteral("--quiet"),
                               QStringLiteral("--pdf"), pdf}
                       + arguments);
        EXPECT_TRUE(host.waitForFinished(120000));
        EXPECT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
        return pdfPages(pdf);
    }

    testsupport::TempDir settings_;
    testsupport::TempDir dir_;
    QString demo_;
    // Declared last and therefore destroyed first, while the folders with its database and
    // settings still exist.
    std::unique_ptr<host::GuiMainWindow> window_;
};

TEST_F(DeliveryMapDisplay, ManifestsTypedAndPickedWithF3ThenThePreviewPaged)
{
    start();
    // A fatal assertion inside this lambda leaves only the lambda. Whatever follows drive in a
    // test still runs, so checks placed there must cope with an interrupted session.
    XDisplay::drive([&](XDisplay& person) {
        QWidget* map = openMap(person, QStringLiteral("05/03/2024"), QStringLiteral("07/03/2024"));
        ASSERT_TRUE(map);
        auto* manifests = child<QPlainTextEdit>(person, map, "edtRomaneio");
        person.click(manifests);
        // A lower-case r is text (on X11 its key code is F3's virtual key number).
        person.type(QStringLiteral("r"));
        // A window that must not open cannot be waited for, so the test gives it time to appear
        // before checking that it has not.
        person.pause(400);
        EXPECT_EQ(person.gui([&] { return manifests->toPlainText(); }), QStringLiteral("r"));
        // There may be no active window at that moment; the empty title then passes as not being
        // the search.
        EXPECT_FALSE(person.gui([] { return QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle() : QString(); })
                         .startsWith(QStringLiteral("Pesquisa")));
        // The letter has to go again, otherwise it would stay in front of the numbers typed next.
        person.key(QStringLiteral("BackSpace"));
        person.type(QStringLiteral("122"));
        person.key(QStringLiteral("F3"));
        QWidget* search = person.waitForWindow(QStringLiteral("Pesquisa"));
        ASSERT_TRUE(search);
        person.screenshot(search, QStringLiteral("delivery_map/display/manifest_search"));
        person.type(QStringLiteral("120"));
        person.key(QStringLiteral("Return"));
        // The picked manifest is added on a line of its own below the typed one: "122" becomes
        // "122" and "120", and nothing is replaced.
        EXPECT_TRUE(person.waitFor([&] { return manifests->toPlainText() == QStringLiteral("122\n120"); }))
            << person.gui([&] { return manifests->toPlainText(); }).toStdString();
        // Tab goes on to the check box, no tab character in the box.
        ASSERT_TRUE(person.waitForWindow(QStringLiteral("Mapa de Entregas")));
        // The key goes to whichever window has the focus, so the map must be back in front before
        // it is pressed.
        person.key(QStringLiteral("Tab"));
        EXPECT_TRUE(person.waitFor([&] { return map->focusWidget() == map->findChild<QWidget*>(QStringLiteral("cbOrdemEntrega")); }));
        EXPECT_EQ(person.gui([&] { return manifests->toPlainText(); }), QStringLiteral("122\n120"));
        person.screenshot(map, QStringLiteral("delivery_map/display/map_window"));

        person.key(QStringLiteral("alt+v"));
        // Closing may delete the preview. The QPointer then turns null, which the check after
        // Escape accepts just like a hidden window.
        const QPointer<QWidget> preview = person.waitForWindow(QString::fromUtf8("Visualização"));
        ASSERT_TRUE(preview);
        auto* viewer = child<report::Viewer>(person, preview, "ppViewer1");
        // One page is enough to go on, as the viewer can be used while the others are still being
        // made.
        ASSERT_TRUE(person.waitFor([&] { return viewer->pageCount() >= 1; }, 60000));
        // The last page, made first when the rest are still to come.
        person.key(QStringLiteral("ctrl+End"));
        EXPECT_TRUE(person.waitFor([&] {
            // All three conditions are needed. While pages are still being produced, the last page
            // so far is not the last of the report, and a report of one page would leave the
            // next-page button below nothing to do.
            return !viewer->producing() && viewer->pageCount() >= 2 && viewer->absolutePageNo() == viewer->pageCount();
        }));
        person.key(QStringLiteral("ctrl+Home"));
        EXPECT_TRUE(person.waitFor([&] { return viewer->absolutePageNo() == 1; }));
        // This button moves one page forward, from 1 to 2.
        person.click(child<QToolButton>(person, preview, "SpeedButton5"));
        EXPECT_TRUE(person.waitFor([&] { return viewer->absolutePageNo() == 2; }));
        person.screenshot(preview, QStringLiteral("delivery_map/display/preview"));
        person.key(QStringLiteral("Escape"));
        EXPECT_TRUE(person.waitFor([&] { return !preview || !preview->isVisible(); }));
        EXPECT_TRUE(person.waitForWindow(QStringLiteral("Mapa de Entregas")));
    });
}

TEST_F(DeliveryMapDisplay, ImprimePrintsEveryPageThroughThePrintDialog)
{
    start();
    const QString pdf = dir_.file(QStringLiteral("impresso.pdf"));
    XDisplay::drive([&](XDisplay& person) {
        QWidget* map = openMap(person, QStringLiteral("05/03/2024"), QStringLiteral("07/03/2024"));
        ASSERT_TRUE(map);
        person.key(QStringLiteral("alt+i"));
        printToFile(person, pdf);
        // The path was typed in the dialog, so the file's appearance there also shows that the
        // name was taken over.
        EXPECT_TRUE(person.waitFor([&] { return QFileInfo(pdf).size() > 0; }, 60000));
        EXPECT_TRUE(person.waitForWindow(QStringLiteral("Mapa de Entregas")));
    });
    // The expected count comes from a separate run of the command-line program. The minimum of 2
    // keeps two unreadable files, both counted as 0, from passing as equal and proves that more
    // than the first page is printed.
    const int expected = batchPages({"--from", "05/03/2024", "--to", "07/03/2024"});
    EXPECT_GE(expected, 2);
    EXPECT_EQ(pdfPages(pdf), expected);
}

TEST_F(DeliveryMapDisplay, ExportarWritesTheWorkbookAndAPdfNamedAsTyped)
{
    start();
    const QString xlsx = dir_.file(QStringLiteral("mapa.xlsx"));
    const QString pdf = dir_.file(QStringLiteral("mapa.pdf"));
    XDisplay::drive([&](XDisplay& person) {
        QWidget* map = openMap(person, QStringLiteral("05/03/2024"), QStringLiteral("07/03/2024"));
        ASSERT_TRUE(map);
        person.key(QStringLiteral("alt+x"));
        // The trailing underscore is needed because export is a reserved word in C++.
        const QPointer<QWidget> export_ = person.waitForWindow(QStringLiteral("Exportar"));
        ASSERT_TRUE(export_);
        auto* path = child<QLineEdit>(person, export_, "caminho");
        auto* save = child<QToolButton>(person, export_, "B_Localiza");
        person.click(path);
        person.type(xlsx);
        person.click(save);
        // "Deseja visualizar a planilha?": No.
        ASSERT_TRUE(person.waitFor([] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->windowTitle().contains(QString::fromUtf8("Concluído")); }));
        person.key(QStringLiteral("Escape"));
        // Checked after the question is dismissed, so answering No must still leave the workbook
        // on disk.
        EXPECT_TRUE(person.waitFor([&] { return QFileInfo(xlsx).size() > 0; }));

        // The export window stays open after a successful export, so the same widgets are used
        // again for the PDF.
        ASSERT_TRUE(person.waitForWindow(QStringLiteral("Exportar")));
        auto* format = child<QComboBox>(person, export_, "cxComboFormaExportar");
        // The format is typed into the combo box's edit field, and the click on the path box then
        // moves the focus out of it. The old workbook path is selected so that the new one
        // replaces it.
        person.click(format->lineEdit());
        person.key(QStringLiteral("ctrl+a"));
        person.type(QStringLiteral("PDF"));
        person.click(path);
        person.key(QStringLiteral("ctrl+a"));
        person.type(pdf);
        person.click(save);
        // "Relatório exportado com sucesso".
        EXPECT_TRUE(person.waitFor([&] { return QFileInfo(pdf).size() > 0; }, 60000));
        ASSERT_TRUE(person.waitFor([] { return QApplication::activeModalWidget() && QApplication::activeModalWidget()->windowTitle() == QStringLiteral("Information"); }));
        person.screenshot(QApplication::activeModalWidget(), QStringLiteral("delivery_map/display/exported"));
        person.key(QStringLiteral("Return"));
        ASSERT_TRUE(person.waitForWindow(QStringLiteral("Exportar")));
        person.key(QStringLiteral("Escape"));
        EXPECT_TRUE(person.waitFor([&] { return !export_ || !export_->isVisible(); }));
    });
    // The typed name already ends in .pdf, so the extension must not be added again as in
    // mapa.pdf.pdf.
    EXPECT_FALSE(QFileInfo::exists(pdf + QStringLiteral(".pdf")));
    EXPECT_EQ(pdfPages(pdf), batchPages({"--from", "05/03/2024", "--to", "07/03/2024"}));
}

TEST_F(DeliveryMapDisplay, ALongPrintShowsItsProgressAndCancelarLeavesNoFile)
{
    // The enlarged demo data and a whole year as period make the print last long enough for the
    // progress window to be seen and cancelled.
    start(40);
    const QString pdf = dir_.file(QStringLiteral("longo.pdf"));
    XDisplay::drive([&](XDisplay& person) {
        QWidget* map = openMap(person, QStringLiteral("01/01/2024"), QStringLiteral("31/12/2024"));
        ASSERT_TRUE(map);
        person.key(QStringLiteral("alt+i"));
        printToFile(person, pdf);
        // The progress window may be deleted once it is cancelled, so it is held by a QPointer and
        // a null pointer counts as closed.
        const QPointer<QProgressDialog> progress = shownWindow<QProgressDialog>(person);
        ASSERT_TRUE(progress) << "the pages are made under a progress window";
        EXPECT_EQ(person.gui([&] { return progress->windowTitle(); }), QStringLiteral("Mapa de Entregas"));
        person.pause(300);
        person.screenshot(progress, QStringLiteral("delivery_map/display/progress"));
        // The button is found by type alone, as Qt creates it inside the progress dialog.
        person.click(person.gui([&] { return progress->findChild<QPushButton*>(); }));
        EXPECT_TRUE(person.waitFor([&] { return !progress || !progress->isVisible(); }, 30000));
        EXPECT_TRUE(person.waitForWindow(QStringLiteral("Mapa de Entregas")));
    });
    // Checked once the map window is back, so the cancelled print has had the chance to remove
    // what it had begun.
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "a cancelled print leaves no file";
}

} // namespace
