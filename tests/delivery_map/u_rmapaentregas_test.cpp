// The delivery map window on a copy of the demo database: its defaults, validations with their
// messages and focus, the IN-list, the search, the clock check and what the report printed.
#include "reports/delivery_map/tcxdateedit.h"
#include "reports/delivery_map/tdblookupcombobox.h"
#include "reports/delivery_map/u_rmapaentregas.h"
#include "tests/delivery_map/mapa_fixture.h"

#include "datamodule/rotinas_banco.h"
#include "forms/u_preview.h"
#include "platform/report/data_field.h"
#include "platform/report/print_observers.h"
#include "platform/report/viewer.h"
#include "platform/text/date_time_value.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/screenshot.h"
#include "search/c_pesquisaglobal5.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace mapatest;

namespace {

// Gives each test its own database copy, application, scripted dialogs and an open form, and
// gathers the pages its print runs make. Members are destroyed in reverse order, so application
// goes before db and the connection the forms work on.
class MapaFormTest : public ::testing::Test {
protected:
    MapaDb db;
    ui::Application application;
    ui::DialogScript script;
    TF_RMapaEntregas* form = nullptr;
    // Grows with each print run, preview included; a test that compares a second run has to empty
    // it first.
    Pages printed;

    void SetUp() override
    {
        // The observer is registered by address, so TearDown has to take it out before the fixture
        // and its pages are destroyed.
        report::PrintObservers::add(&printed);
        form = application.create<TF_RMapaEntregas>();
        form->show();
    }
    void TearDown() override
    {
        report::PrintObservers::remove(&printed);
        // Both clocks are static and outlive a test. ClockCheckOfTheModalOpening replaces them
        // with lambdas that refer to its local variables, so the real clocks go back here, even
        // when a failed ASSERT ended the test early.
        TF_RMapaEntregas::RelogioLocal = [] { return text::toDateTimeValue(QDateTime::currentDateTime()); };
        TF_RMapaEntregas::RelogioServidor = [] { return DataHoraServidor(); };
    }

    // Sets all three fields every time: leaving out manifests empties the box. The manifests are
    // typed one to a line.
    void fill(const QString& from, const QString& to, const QString& manifests = {})
    {
        form->edtDataInicial->setText(from);
        form->edtDataFinal->setText(to);
        form->edtRomaneio->setPlainText(manifests);
    }

    // Imprime, answering the print dialog with a PDF file.
    void imprime()
    {
        // The answer has to be in place before the click, because the print dialog is asked for
        // during it. Switching the printer to PDF output keeps the run away from a real printer.
        script.answerPrint(true, [this](QPrinter& printer) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(pdf);
        });
        form->B_Imprime->click();
    }

    // Reads what the form left under key 1 in the table itself. The rows are sorted by number, so
    // a comparison does not depend on the order of typing.
    QList<int> inList()
    {
        QList<int> out;
        for (const QVariantHash& row : db.rows(QStringLiteral("SELECT NUMERO FROM ORVEL.CLAUSULA_IN WHERE CHAVE = 1 ORDER BY NUMERO")))
            out << row.value(QStringLiteral("NUMERO")).toInt();
        return out;
    }

    // The manifests whose blocks printed, in order.
    QStringList printedManifests() const
    {
        // A manifest's block prints its label first and its number second, hence index 1. Pages
        // that only continue a manifest carry no such block and add nothing, so each manifest
        // appears once.
        QStringList out;
        for (const report::Page& p : printed.pages)
            if (const QStringList block = texts(p, "ppGroupHeaderBand2"); block.size() > 1)
                out << block.at(1);
        return out;
    }

    // Declared before pdf, whose initializer calls out.file(). The local lists named out in the
    // methods above hide this member.
    testsupport::TempDir out;
    QString pdf = out.file(QStringLiteral("mapa.pdf"));
};

TEST_F(MapaFormTest, OpensOnTheServersDateAndTheSessionsCompany)
{
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_EQ(form->windowTitle(), "Mapa de Entregas");
    EXPECT_EQ(form->height(), 259);
    EXPECT_EQ(form->edtDataInicial->text(), today);
    EXPECT_EQ(form->edtDataFinal->text(), today);
    EXPECT_EQ(form->cmbEmpresa->KeyValue().toInt(), 1);
    EXPECT_EQ(form->cmbEmpresa->currentText(), " 01 - CORVELO ALIMENTOS LTDA");
    EXPECT_EQ(form->cmbEmpresa->count(), 3);
    EXPECT_EQ(form->edtRomaneio->geometry(), QRect(115, 137, 80, 73));
    EXPECT_EQ(form->cbOrdemEntrega->text(), "Exibir Ordem Entrega");
    EXPECT_FALSE(form->cbOrdemEntrega->isChecked());
    EXPECT_TRUE(form->B_Exportar->isVisibleTo(form));
    // For people to look at.
    QDir().mkpath(testsupport::binaryDir() + "/test-output/delivery_map");
    ui::saveScreenshot(form, testsupport::binaryDir() + "/test-output/delivery_map/F_RMapaEntregas.png");
}

TEST_F(MapaFormTest, ValidationMessagesAndWhereTheFocusGoes)
{
    // The rows run in order on the same form, and the checks after the loop rest on the last one:
    // its lines are taken one by one, so 120 is already stored when 999 is refused, and 121 is
    // never reached.
    const struct {
        const char* from;
        const char* to;
        const char* manifests;
        ui::MessageKind kind;
        QString message;
        // The member of the form expected to hold the focus, looked up on the form in the loop
        // with the ->* operator.
        QWidget* TF_RMapaEntregas::*focus;
    } cases[] = {
        {"", "07/03/2024", "", ui::MessageKind::Information,
         QStringLiteral("Informar a Data Inicial e Final para emissão do relatório"),
         reinterpret_cast<QWidget * TF_RMapaEntregas::*>(&TF_RMapaEntregas::edtDataInicial)},
        {"07/03/2024", "05/03/2024", "", ui::MessageKind::Information, QStringLiteral("Data Inicial é maior que a Data Final"),
         reinterpret_cast<QWidget * TF_RMapaEntregas::*>(&TF_RMapaEntregas::edtDataFinal)},
        {"05/03/2024", "07/03/2024", "120\n 999 \n121", ui::MessageKind::Error,
         QStringLiteral("Romaneio ( 999 ) não cadastrado no periodo!"),
         reinterpret_cast<QWidget * TF_RMapaEntregas::*>(&TF_RMapaEntregas::edtRomaneio)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        script.clear();
        fill(QString::fromLatin1(c.from), QString::fromLatin1(c.to), QString::fromLatin1(c.manifests));
        form->B_Visualiza->click();
        const auto messages = script.messages();
        // Has to be an ASSERT: first() below needs a message to be there.
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first().text, c.message);
        EXPECT_EQ(messages.first().kind, c.kind);
        // The form's own focusWidget() is asked, not the application's, so the result does not
        // depend on the window being the active one.
        EXPECT_EQ(form->focusWidget(), form->*(c.focus));
        EXPECT_FALSE(form->botaoClicado());
    }
    // The manifest accepted before the rejected line stays in the IN-list.
    EXPECT_EQ(inList(), QList<int>{120});
    EXPECT_TRUE(printed.pages.empty());
}

TEST_F(MapaFormTest, TypedManifestsRestrictTheReportWhichKeepsItsCompanyFilter)
{
    // 220 belongs to company 2: it passes the validation, then the company filter drops it.
    fill("05/03/2024", "05/03/2024", "120\n\n   \n220");
    imprime();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messageTexts().join('|').toStdString();
    EXPECT_EQ(inList(), (QList<int>{120, 220}));
    // Manifest 220 is in the IN-list but not on paper: the typed list narrows the company's
    // manifests and does not widen them.
    EXPECT_EQ(printedManifests(), QStringList{"120"});
    ASSERT_FALSE(printed.pages.empty());
    EXPECT_EQ(texts(printed.pages.front(), "ppHeaderBand1").mid(2),
              (QStringList{"1 - CORVELO ALIMENTOS LTDA", "Período:", "05/03/2024 à 05/03/2024", "Romaneio:", "<Todos>"}));
    EXPECT_TRUE(QFileInfo(pdf).size() > 0);
}

TEST_F(MapaFormTest, NoCompanyChosenCoversEveryCompany)
{
    form->cmbEmpresa->setKeyValue(0);
    // A space and a line break must count as no manifest at all: nothing goes into the IN-list and
    // the report stays unrestricted.
    fill("05/03/2024", "07/03/2024", " \n");
    imprime();
    EXPECT_EQ(printedManifests(), (QStringList{"120", "121", "122", "220", "320"}));
    EXPECT_TRUE(inList().isEmpty());
    EXPECT_EQ(texts(printed.pages.front(), "ppHeaderBand1").at(2), "<Todas>");
}

// The progress windows that exist now, by title.
QStringList progressWindows()
{
    // allWidgets() also returns hidden widgets, so an empty result means that no progress dialog
    // object is left, not merely that none is visible.
    QStringList titles;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QProgressDialog*>(w))
            titles << box->windowTitle();
    return titles;
}

// Notes which progress windows are up as each page is made.
class ProgressSeen : public report::Device {
public:
    // Adds one title for each progress window and page and drops the page itself. With exactly one
    // window up throughout, the list ends as long as the number of pages.
    void addPage(report::Page&&) override { titles << progressWindows(); }
    QStringList titles;
};

TEST_F(MapaFormTest, ImprimeAsksForThePrinterAloneThenPrintsEveryPageUnderTheReportsProgress)
{
    fill("05/03/2024", "07/03/2024");
    form->cmbEmpresa->setKeyValue(0);
    ProgressSeen seen;
    // A second observer beside printed. It is a local variable, so it is removed right after the
    // click, before an ASSERT could leave the function with it still registered.
    report::PrintObservers::add(&seen);
    // Starts non-empty so that the check for an empty list fails if the print dialog is never
    // asked for.
    QStringList underTheDialog{"not asked"};
    script.answerPrint(true, [&](QPrinter& printer) {
        underTheDialog = progressWindows();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    form->B_Imprime->click();
    report::PrintObservers::remove(&seen);
    EXPECT_TRUE(script.messages().isEmpty()) << script.messageTexts().join('|').toStdString();
    EXPECT_TRUE(underTheDialog.isEmpty()) << underTheDialog.join('|').toStdString();
    ASSERT_GT(printed.pages.size(), 2u);
    EXPECT_EQ(seen.titles.size(), qsizetype(printed.pages.size()));
    EXPECT_TRUE(seen.titles.contains("Mapa de Entregas")) << seen.titles.join('|').toStdString();
    EXPECT_TRUE(progressWindows().isEmpty()) << "the progress goes with the run";

    QProcess pdfinfo;
    pdfinfo.start(QStringLiteral("pdfinfo"), {pdf});
    // Fails when the program cannot be launched; the rest of the test is then skipped, the checks
    // above having already run.
    if (!pdfinfo.waitForStarted())
        GTEST_SKIP() << "pdfinfo is not installed";
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    const QString info = QString::fromUtf8(pdfinfo.readAllStandardOutput());
    // The spaces after the label may vary, and the line break closes the number: with 5 pages
    // expected, "Pages: 50" does not match.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(printed.pages.size()))))
        << info.toStdString();
}

TEST_F(MapaFormTest, AnEmptyPeriodSaysSoInTheUsersLanguageAndPrintsNothing)
{
    const struct {
        int language;
        const char* message;
    } cases[] = {
        {1, "Nenhum romaneio encontrado para os parâmetros informados."},
        {2, "No se encontró ningún manifiesto de carga para los parámetros informados."},
        {3, "No load manifest was found for the given parameters."},
    };
    fill("01/01/2020", "02/01/2020");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        form->siLang_F_Print_Form5.setLanguage(c.language);
        // Both buttons have to stop at the same message. The script is cleared before each click,
        // so the count of one holds for each of the six clicks.
        for (QToolButton* button : {form->B_Imprime, form->B_Visualiza}) {
            script.clear();
            button->click();
            ASSERT_EQ(script.messages().size(), 1) << "no print dialog, no preview";
            EXPECT_EQ(script.messages().first().text, QString::fromUtf8(c.message));
            EXPECT_EQ(script.messages().first().kind, ui::MessageKind::Information);
        }
    }
    form->siLang_F_Print_Form5.setLanguage(1);
    EXPECT_TRUE(printed.pages.empty());
}

TEST_F(MapaFormTest, VisualizaPreviewsOnTheScreen)
{
    fill("05/03/2024", "05/03/2024", "121");
    int previews = 0;
    // Set before the click, because the preview runs modally inside it and this handler is called
    // while the window is open.
    script.onModal(QStringLiteral("F_Preview"), [&](QWidget& w) {
        ++previews;
        w.activateWindow(); // the preview produces the report as it gets the focus
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        // For people (and the manual) to look at.
        w.resize(1100, 760);
        // Lets the event loop deal with the resize and repaint before the picture is taken.
        QTest::qWait(50);
        QDir().mkpath(testsupport::binaryDir() + "/test-output/delivery_map");
        ui::saveScreenshot(&w, testsupport::binaryDir() + "/test-output/delivery_map/F_Preview.png");
    });
    form->B_Visualiza->click();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messageTexts().join('|').toStdString();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(form->ppRelatorio.deviceType(), report::Report::Screen);
    EXPECT_EQ(printedManifests(), QStringList{"121"}) << "the preview produced the report's pages";
}

// The preview makes its pages while they are read; once made, they are the pages Imprime prints
// (but for the moment of printing in the footer).
TEST_F(MapaFormTest, VisualizaShowsThePagesImprimePrints)
{
    fill("05/03/2024", "07/03/2024");
    QStringList shown;
    script.onModal(QStringLiteral("F_Preview"), [&](QWidget& w) {
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        report::Viewer* viewer = F_Preview->ppViewer1;
        EXPECT_GE(viewer->pageCount(), 1);
        // Pages are made while the event loop runs, so the test waits here until production ends.
        // Reading at once could give only the first pages.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer->producing(); }));
        shown = allTexts(viewer->device().pages());
    }, ui::Result::Cancel);
    form->B_Visualiza->click();
    ASSERT_FALSE(shown.isEmpty());
    // The preview's pages were recorded here too; without this the expected texts would hold both
    // runs.
    printed.pages.clear();
    imprime();
    // Masks each time of day in both lists, so "09:00:00" becomes "hh:mm:ss". This also covers the
    // times in the manifest blocks, which are therefore not compared; the dates still are.
    const QRegularExpression clock(QStringLiteral("\\d\\d:\\d\\d:\\d\\d"));
    QStringList expected = allTexts(printed.pages);
    expected.replaceInStrings(clock, QStringLiteral("hh:mm:ss"));
    shown.replaceInStrings(clock, QStringLiteral("hh:mm:ss"));
    EXPECT_EQ(shown, expected);
    EXPECT_GT(expected.size(), 0);
}

TEST_F(MapaFormTest, DeliverySequenceFollowsTheCheckBox)
{
    fill("05/03/2024", "05/03/2024", "120");
    form->cbOrdemEntrega->click();
    imprime();
    QStringList numbers;
    for (const report::TextRun* t : runs(printed.pages.front(), "ppGroupHeaderBand1"))
        if (t->element == "ppdbtSequencial")
            numbers << t->text.trimmed();
    EXPECT_EQ(numbers, (QStringList{"01", "02", "03"}));
    // Nothing is printed between this click and the check, so the box has to act on the report's
    // field directly.
    form->cbOrdemEntrega->click();
    EXPECT_FALSE(form->Relatorio.ppdbtSequencial->isVisible());
}

TEST_F(MapaFormTest, ManifestSearchNeedsTheDatesAndAddsThePickedManifest)
{
    F_PesquisaGlobal5 = application.create<TF_PesquisaGlobal5>();
    fill("", "", "");
    form->edtRomaneio->setFocus();
    QTest::keyClick(form->edtRomaneio, Qt::Key_F3);
    EXPECT_EQ(script.messageTexts(), QStringList{"Informar a Data Inicial e Final para Efetuar a Pesquisa."});

    // Confirming the list as it opens picks its first row: the company's first manifest of the
    // day that has invoices.
    script.clear();
    script.onModal(QStringLiteral("F_PesquisaGlobal5"), [](QWidget& search) {
        // For people (and the manual) to look at.
        QDir().mkpath(testsupport::binaryDir() + "/test-output/delivery_map");
        ui::saveScreenshot(&search, testsupport::binaryDir() + "/test-output/delivery_map/F_PesquisaGlobal5.png");
    }, ui::Result::OK);
    // The 999 already in the box shows that the search neither checks nor replaces what was typed:
    // the picked 120 goes on a new line after it.
    fill("05/03/2024", "05/03/2024", "999");
    form->btnRomaneio->click();
    EXPECT_TRUE(script.messages().isEmpty()) << script.messageTexts().join('|').toStdString();
    EXPECT_EQ(form->edtRomaneio->toPlainText(), "999\n120");
    // The global must not go on naming a form made by this test's application.
    F_PesquisaGlobal5 = nullptr;
}

TEST_F(MapaFormTest, TheManifestBoxReadsKeysByQtsCodesAndTabLeavesIt)
{
    fill("", "", "");
    form->edtRomaneio->setFocus();
    // As X11 delivers them: the native code of a key is its keysym, and "r" is 114, F3's
    // virtual key code.
    const auto press = [&](int key, quint32 keysym, const QString& text) {
        // Built by hand because QTest::keyClick offers no way to set the native key code, the
        // fifth argument here. sendEvent handles the event before it returns, so a local object
        // will do.
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, 0, keysym, 0, text);
        QApplication::sendEvent(form->edtRomaneio, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, 0, keysym, 0, text);
        QApplication::sendEvent(form->edtRomaneio, &up);
    };
    press(Qt::Key_R, 0x72, "r");
    press(Qt::Key_1, 0x31, "1");
    EXPECT_TRUE(script.messages().isEmpty()) << "typing is not a search: " << script.messageTexts().join('|').toStdString();
    EXPECT_EQ(form->edtRomaneio->toPlainText(), "r1");
    press(Qt::Key_F3, 0xffc0, {});
    EXPECT_EQ(script.messageTexts(), QStringList{"Informar a Data Inicial e Final para Efetuar a Pesquisa."});

    // A QPlainTextEdit takes Tab as text unless told otherwise; here it has to move the focus and
    // leave "r1" unchanged.
    QTest::keyClick(form->edtRomaneio, Qt::Key_Tab);
    EXPECT_EQ(form->edtRomaneio->toPlainText(), "r1");
    EXPECT_EQ(form->focusWidget(), form->cbOrdemEntrega);
}

TEST_F(MapaFormTest, ClockCheckOfTheModalOpening)
{
    const double server = 45356.5; // 05/03/2024 12:00
    TF_RMapaEntregas::RelogioServidor = [&] { return server; };
    // Times are in days, so 0.125 is three hours: exactly that much is accepted in either
    // direction, and one second more (1/86400) is refused. 0.2 is 4 h 48 min. The ten hours of the
    // last row pass only because the opening is modeless.
    const struct {
        double local;
        bool modal;
        bool opens;
    } cases[] = {
        {server - 0.125, true, true},
        {server + 0.125, true, true},
        {server - 0.125 - 1.0 / 86400, true, false},
        {server + 0.2, true, false},
        {server + 10.0 / 24, false, true}, // modeless: no comparison
    };
    int modalRuns = 0;
    script.onModal(QStringLiteral("F_RMapaEntregas"), [&](QWidget&) { ++modalRuns; }, ui::Result::OK, true);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.local - server);
        script.clear();
        TF_RMapaEntregas::RelogioLocal = [&] { return c.local; };
        auto* mapa = application.create<TF_RMapaEntregas>();
        F_RMapaEntregas = mapa; // as the entry point leaves it
        // Becomes null when the form is deleted, so it can still be asked after a modal opening,
        // when mapa itself may no longer be used.
        QPointer<TF_RMapaEntregas> alive(mapa);
        const int before = modalRuns;
        ExibeMapaEntregas(mapa, c.modal);
        // A modal form is already gone at this point, so its showing is read from the handler's
        // counter; only the modeless branch touches mapa. The counter adds up over the rows, hence
        // the comparison with before.
        const bool shown = c.modal ? modalRuns > before : mapa->isVisible();
        EXPECT_EQ(shown, c.opens);
        EXPECT_EQ(script.messageTexts(),
                  c.opens ? QStringList() : QStringList{"Data/hora do servidor é muito diferente do computador local."});
        // Holds for the refused openings as well: a modal form is freed even when the clock check
        // kept it from showing.
        EXPECT_EQ(alive.isNull(), c.modal) << "a modal opening frees the form, a modeless one leaves it open";
        EXPECT_EQ(F_RMapaEntregas == nullptr, c.modal) << "the global never names a freed form";
        if (!c.modal)
            application.destroy(mapa);
    }
}

} // namespace
