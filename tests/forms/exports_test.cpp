// The exports of the report-parameter base form and the export window: workbooks read back
// from the file, the PDF's overwrite question, opening the file, the window's path rules.
#include "forms/c_print_form5.h"
#include "forms/u_relatorioexportar.h"
#include "datamodule/u_datamodule_library.h"
#include "tests/datamodule/fixture/host_db.h"
#include "tests/forms/fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/workbook/fixture/xlsx_reader.h"

#include "platform/data/query.h"
#include "platform/report/data_field.h"
#include "platform/report/label.h"
#include "platform/report/memory_pipeline.h"
#include "platform/report/report.h"
#include "platform/ui/abort.h"
#include "platform/ui/application.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/launcher.h"
#include "platform/ui/screenshot.h"
#include "platform/file/write_budget.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace {

using xlsxtest::Cell;

// Common ground for the export tests: a three-row table, an open query over it and a base form
// whose export methods are called directly, without a click. Exceptions from an export therefore
// reach the test itself.
class ExportsTest : public formstest::DbFormsTest {
protected:
    // Records the programs and documents an export asks to open, so a test can check them
    // afterwards.
    ui::LaunchScript launch;
    data::Query query;
    TF_Print_Form5* form = nullptr;

    void SetUp() override
    {
        // Must come first: the statements below already use the database that the base fixture
        // provides.
        DbFormsTest::SetUp();
        db.run("create table orvel.exporta (nome varchar2(30), qtd number(9), valor number(12,2), "
               "emissao date, obs varchar2(10))");
        // The rows cover the cases the exporters treat differently: accents and quotes with a
        // plain date here, then digits with leading zeros and a date with a time, then nulls in
        // all five columns.
        db.run("insert into orvel.exporta values ('Açúcar \"cristal\"', 12, 1234.5, "
               "to_date('05/03/2024', 'dd/mm/yyyy'), 'x')");
        db.run("insert into orvel.exporta values ('0042', 7, 0.25, "
               "to_date('05/03/2024 18:30:00', 'dd/mm/yyyy hh24:mi:ss'), null)");
        db.run("insert into orvel.exporta values (null, null, null, null, null)");
        query.setDatabaseName("Data_Base");
        // The order by rowid is meant to keep the insertion order, so record n is found in sheet
        // row n under header row 0.
        query.setSql({"select nome, qtd, valor, emissao, obs from orvel.exporta order by rowid"});
        query.open();
        form = application.create<TF_Print_Form5>();
    }

    QStringList messages() const { return script.messageTexts(); }
};

TEST_F(ExportsTest, Excel2WritesTypedCellsUnderTheHeaderRow)
{
    const QString path = dir.file("romaneios.xlsx");
    // Queued before the export because the question is asked while exportar_excel2 runs.
    script.answerMessage(ui::Result::No, QString::fromUtf8("Deseja visualizar a planilha?"));
    form->exportar_excel2(&query, path);
    EXPECT_TRUE(query.eof()) << "the query stays after its last record";
    const auto sheets = xlsxtest::readWorkbook(path);
    ASSERT_EQ(sheets.size(), 2);
    EXPECT_EQ(sheets[0].name, QString::fromUtf8("Relatório"));
    EXPECT_EQ(sheets[1].name, "Sheet2");
    const xlsxtest::Sheet& s = sheets[0];
    // One header row plus three records; the record of nulls still takes its row.
    ASSERT_EQ(s.rowCount(), 4);
    const QStringList header{"NOME", "QTD", "VALOR", "EMISSAO", "OBS"};
    for (int c = 0; c < header.size(); ++c)
        EXPECT_EQ(s.at(0, c).text, header[c]);
    EXPECT_EQ(s.at(1, 0).type, Cell::Type::Text);
    EXPECT_EQ(s.at(1, 0).text, QString::fromUtf8("Açúcar \"cristal\""));
    EXPECT_EQ(s.at(2, 0).text, "0042") << "text stays text";
    EXPECT_EQ(s.at(1, 1).type, Cell::Type::Number);
    EXPECT_DOUBLE_EQ(s.at(1, 1).number, 12);
    EXPECT_DOUBLE_EQ(s.at(1, 2).number, 1234.5);
    EXPECT_DOUBLE_EQ(s.at(2, 2).number, 0.25);
    // Spreadsheet dates count days from 30/12/1899. 01/01/2024 is 45292, and 64 days later
    // 05/03/2024 is 45356.
    EXPECT_DOUBLE_EQ(s.at(1, 3).number, 45356);
    EXPECT_EQ(s.at(1, 3).format, "dd/mm/yyyy");
    // The time is the fraction of a day: 18:30 is 18.5 / 24, about 0.7708.
    EXPECT_DOUBLE_EQ(s.at(2, 3).number, 45356 + 18.5 / 24);
    // The format follows the value, not the column: the same field has no time part in the record
    // above and gets the shorter format there.
    EXPECT_EQ(s.at(2, 3).format, "dd/mm/yyyy hh:mm:ss");
    // Nulls: 0 for numbers, the date value 0, empty text.
    EXPECT_EQ(s.at(3, 1).type, Cell::Type::Number);
    EXPECT_DOUBLE_EQ(s.at(3, 1).number, 0);
    EXPECT_DOUBLE_EQ(s.at(3, 2).number, 0);
    EXPECT_DOUBLE_EQ(s.at(3, 3).number, 0);
    EXPECT_EQ(s.at(3, 3).format, "dd/mm/yyyy");
    // A null text leaves no cell at all, unlike the null numbers and date, which are written as 0.
    EXPECT_EQ(s.at(3, 0).type, Cell::Type::Missing);
    EXPECT_EQ(script.messages().first().caption, QString::fromUtf8(".:: Processo Concluído ::."));
    EXPECT_TRUE(launch.requests().isEmpty()) << "No opens nothing";

    // The same instance appends one more empty worksheet per export; an empty query gives the
    // header row only.
    query.setSql({"select nome, qtd from orvel.exporta where 1 = 0"});
    query.open();
    script.answerMessage(ui::Result::No);
    // The path already exists and the one queued answer is for the viewing question: this export
    // replaces the file without asking.
    form->exportar_excel2(&query, path);
    const auto again = xlsxtest::readWorkbook(path);
    ASSERT_EQ(again.size(), 3);
    EXPECT_EQ(again[2].name, "Sheet3");
    // The new content replaces the old four rows; nothing of the first export remains below the
    // header.
    EXPECT_EQ(again[0].rowCount(), 1);
    EXPECT_EQ(again[0].at(0, 1).text, "QTD");
    // Two header cells and nothing else, so the old columns C to E are gone too.
    EXPECT_EQ(again[0].cells.size(), 2);
}

TEST_F(ExportsTest, YesOpensTheWorkbookInCalcElseWithTheDesktopElseWarns)
{
    const QString path = dir.file("abrir.xlsx");
    struct Case {
        // Program names the launcher is to find. With both localc and soffice present, localc is
        // expected to win; libreoffice needs --calc to open a spreadsheet, localc does not.
        QStringList installed;
        bool desktopOpens;
        QStringList expected; // launch requests: program and arguments, or the document
        bool warned;
    } cases[] = {
        {{"libreoffice"}, true, {"/usr/bin/libreoffice --calc " + path}, false},
        {{"localc", "soffice"}, true, {"/usr/bin/localc " + path}, false},
        {{}, true, {"document " + path}, false},
        {{}, false, {"document " + path}, true},
    };
    for (const Case& c : cases) {
        // A new one per case, so requests() holds what this export asked for and nothing from the
        // case before.
        ui::LaunchScript seam;
        seam.installed = c.installed;
        seam.documentsOpen = c.desktopOpens;
        // Drops the messages of the previous case; the counts below are per case.
        script.clear();
        script.answerMessage(ui::Result::Yes);
        form->exportar_excel2(&query, path);
        QStringList requests;
        // Flattens a request to one string for comparison, for example "/usr/bin/libreoffice
        // --calc " followed by the path, or "document " followed by the path.
        for (const auto& r : seam.requests())
            requests << (r.kind == ui::LaunchScript::Request::Kind::Program ? r.program + " " + r.arguments.join(' ')
                                                                             : "document " + r.path);
        EXPECT_EQ(requests, c.expected);
        // One message is the viewing question; the second is the warning that nothing could open
        // the file.
        EXPECT_EQ(script.messages().size(), c.warned ? 2 : 1);
        if (c.warned) {
            EXPECT_EQ(script.messages().last().caption, QString::fromUtf8(".:: Advertência ::."));
            EXPECT_TRUE(script.messages().last().text.startsWith(
                QString::fromUtf8("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.")));
        }
    }
    EXPECT_TRUE(QFileInfo::exists(path)) << "the export itself succeeded";
}

// A file that cannot be written (a missing folder, a device, a disk that fills up part-way) is
// said with its reason, never as "is Office installed?" nor as a success, and the old file stays.
TEST_F(ExportsTest, AFailedExportSaysWhyAndKeepsTheOldFile)
{
    formstest::SampleReport sample;
    const QString old = dir.file("antigo.xlsx");
    {
        // The inner block closes the file, which flushes the text to disk before an export touches
        // it.
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Deliberately not a workbook: whatever an export wrote over it would show in the byte
        // comparison at the end.
        f.write("planilha anterior");
    }
    const struct {
        const char* name;
        QString path;
        qint64 budget; // -1: unlimited
        const char* reason;
    } cases[] = {
        {"missing folder", dir.file("falta/romaneios"), -1, "A pasta \""},
        {"device", QStringLiteral("/dev/null"), -1, "\"/dev/null\" não é um arquivo comum"},
        {"disk full", old, 64, "Disco cheio: não foi possível gravar o arquivo"},
    };
    // Three causes times two formats give six runs, and both formats must give the same reason.
    for (const auto& c : cases)
        for (const bool pdf : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (pdf ? " pdf" : " xlsx"));
            script.clear();
            // With 64 bytes allowed, writing starts and then breaks part-way, which is the case
            // where a half-written file could be left.
            if (c.budget >= 0)
                file::WriteBudget::set(c.budget);
            if (pdf) {
                // exportar_pdf adds the extension and asks before replacing an existing file.
                if (QFileInfo::exists(c.path))
                    script.answerMessage(ui::Result::Yes, QString::fromUtf8("já existe"));
                form->exportar_pdf(&sample.report, c.path);
            } else {
                form->exportar_excel2(&query, c.path);
            }
            // Lifted before the first ASSERT, which may return from the test; a limit left in
            // place would break later writes.
            file::WriteBudget::clear();
            // Guards the calls to last() below, which need a non-empty list.
            ASSERT_FALSE(script.messages().isEmpty());
            EXPECT_EQ(script.messages().last().kind, ui::MessageKind::Error);
            EXPECT_TRUE(script.messages().last().text.contains(QString::fromUtf8(c.reason)))
                << script.messages().last().text.toStdString();
            for (const auto& shown : script.messages())
                EXPECT_FALSE(shown.text.contains(QStringLiteral("sucesso")) || shown.text.contains(QStringLiteral("Office")))
                    << shown.text.toStdString();
            // The export deals with the failure itself through a message; it does not go on to the
            // application's exception handler.
            EXPECT_TRUE(reported.isEmpty());
        }
    QFile f(old);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("planilha anterior"));
    // Looks for leftover ".part" files, hidden ones included: a failed write must remove its
    // partial file.
    QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral(".part"));
    EXPECT_TRUE(left.isEmpty()) << left.join(u' ').toStdString();
}

TEST_F(ExportsTest, PdfAsksBeforeOverwritingAndDoesNothingOnNo)
{
    formstest::SampleReport sample;
    report::Report& report = sample.report;

    const QString path = dir.file("mapa.pdf");
    form->exportar_pdf(&report, path);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("Relatório exportado com sucesso")}) << "new file: no question";
    // The export leaves these settings on the report object: output to a PDF file at the given
    // path, without the print dialog.
    EXPECT_EQ(report.deviceType(), report::Report::PdfFile);
    EXPECT_EQ(report.outputFileName(), path);
    EXPECT_FALSE(report.showPrintDialog());
    const qint64 size = QFileInfo(path).size();
    ASSERT_GT(size, 0);

    script.clear();
    // Cut to 10 bytes as a marker. After No the size must still be 10; after Yes it must be back
    // to the full size measured above.
    QFile::resize(path, 10);
    script.answerMessage(ui::Result::No, QString::fromUtf8("já existe"));
    form->exportar_pdf(&report, path);
    EXPECT_EQ(QFileInfo(path).size(), 10) << "No leaves the file alone";
    // Just the question: after No there is no success message.
    EXPECT_EQ(script.messages().size(), 1);
    EXPECT_EQ(script.messages()[0].kind, ui::MessageKind::Warning);

    script.answerMessage(ui::Result::Yes);
    form->exportar_pdf(&report, path);
    EXPECT_EQ(QFileInfo(path).size(), size);
    EXPECT_EQ(script.messages().last().text, QString::fromUtf8("Relatório exportado com sucesso"));
}

// Presses Cancelar on the progress window of the export about to run, at its first chance.
void cancelaNoProgresso()
{
    // The export runs synchronously, so the timer has to be armed before it starts; it fires the
    // first time the export lets events through. Without a progress window at that moment nothing
    // is clicked, and the caller's EXPECT_THROW fails.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* box = qobject_cast<QProgressDialog*>(w))
                if (auto* cancelar = box->findChild<QPushButton*>())
                    cancelar->click();
    });
}

TEST_F(ExportsTest, CancelarOnTheProgressStopsAnExportWithoutAFileOrAWord)
{
    // With the three rows of the fixture this makes 453 records, so that the workbook export is
    // long enough to be interrupted.
    for (int i = 0; i < 450; ++i)
        db.run("insert into orvel.exporta values ('linha', :i, 1, null, null)", {{"i", i}});
    // Reopened so that the result set includes the new rows.
    query.close();
    query.open();
    formstest::SampleReport sample;
    const struct {
        const char* file;
        std::function<void(const QString&)> exporta;
    } cases[] = {
        {"longa.xlsx", [&](const QString& path) { form->exportar_excel2(&query, path); }},
        {"longo.pdf", [&](const QString& path) { form->exportar_pdf(&sample.report, path); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        script.clear();
        cancelaNoProgresso();
        // Cancelling ends in an abort that passes through the export method to its caller.
        EXPECT_THROW(c.exporta(dir.file(c.file)), ui::Abort);
        EXPECT_FALSE(QFileInfo::exists(dir.file(c.file)));
        EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
    }
    // The filter "long" matches both file names and also a temporary name built from them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).filter("long"), QStringList{}) << "no partial file is left";
}

TEST_F(ExportsTest, ExcelWidensColumnsAndTypesValuesByTheirText)
{
    const QString path = dir.file("excel.xlsx");
    // The sixth column is text in the database but looks like a decimal number, to show that this
    // export goes by the text and not by the field type.
    query.setSql({"select nome, qtd, valor, emissao, obs, '1,5' texto_numero from orvel.exporta order by rowid"});
    query.open();
    // With 0 the sixth column is written too, so 0 sets no column limit; 2 further down writes the
    // first two.
    form->exportar_excel(&query, path, 0);
    EXPECT_EQ(messages(), QStringList{QString::fromUtf8("Relatório exportado com sucesso")});
    // The cursor must be back to normal once the export has returned.
    EXPECT_EQ(ui::dialogs().cursor(), ui::Cursor::Default);
    const auto sheets = xlsxtest::readWorkbook(path);
    // A single sheet, where exportar_excel2 adds an empty second one.
    ASSERT_EQ(sheets.size(), 1);
    const xlsxtest::Sheet& s = sheets[0];
    EXPECT_EQ(s.at(0, 5).text, "TEXTO_NUMERO");
    EXPECT_EQ(s.at(1, 0).type, Cell::Type::Text);
    // The opposite of exportar_excel2, which keeps "0042" as text: here the leading zeros are lost
    // and 42 is stored.
    EXPECT_EQ(s.at(2, 0).type, Cell::Type::Number) << "'0042' reads as a number";
    EXPECT_DOUBLE_EQ(s.at(2, 0).number, 42);
    EXPECT_DOUBLE_EQ(s.at(1, 2).number, 1234.5);
    EXPECT_DOUBLE_EQ(s.at(1, 5).number, 1.5) << "the regional decimal comma";
    EXPECT_DOUBLE_EQ(s.at(2, 3).number, 45356 + 18.5 / 24);
    EXPECT_EQ(s.at(2, 3).format, "dd/mm/yyyy hh:mm:ss");
    EXPECT_EQ(s.at(3, 1).type, Cell::Type::Missing) << "a null reads as empty text";
    // Widths: the name's length + 3 when it is wider than the column, the value's + 5.
    const double pad = 0.7109375;
    EXPECT_DOUBLE_EQ(s.widths.value(0), 16 + 5 + pad); // "Açúcar \"cristal\""
    EXPECT_FALSE(s.widths.contains(1));                 // "QTD", "12": the default width
    // The second record is the longest here: 19 characters with the time, so 24 plus the padding,
    // while the first shows just the date.
    EXPECT_DOUBLE_EQ(s.widths.value(3), 19 + 5 + pad); // "05/03/2024 18:30:00"
    EXPECT_DOUBLE_EQ(s.widths.value(5), 12 + 3 + pad); // "TEXTO_NUMERO"

    // Two columns only, and No to overwriting leaves the file.
    script.answerMessage(ui::Result::No);
    form->exportar_excel(&query, path, 2);
    // The sixth header is still there, so the two-column export did not write after No.
    EXPECT_EQ(xlsxtest::readWorkbook(path)[0].at(0, 5).text, "TEXTO_NUMERO");
    script.answerMessage(ui::Result::Yes);
    form->exportar_excel(&query, path, 2);
    // After Yes the file holds two columns, and reading index 5 finds no cell.
    EXPECT_EQ(xlsxtest::readWorkbook(path)[0].at(0, 5).type, Cell::Type::Missing);
}

// Adds the export window to the export tests. The window is modal, so a test passes its steps to
// open, which runs them while exportar_relatorio is waiting and returns after the window has
// closed.
class ExportWindowTest : public ExportsTest {
protected:
    formstest::SampleReport sample;
    // A reference into sample, so sample has to be declared first.
    report::Report& report = sample.report;

    // Opens the window through exportar_relatorio; `act` runs while it is shown.
    void open(const std::function<void(TF_RelatorioExportar&)>& act)
    {
        // Registered before exportar_relatorio, which blocks. The cast relies on the object name
        // to identify the window's class.
        script.onModal("F_RelatorioExportar", [&](QWidget& w) {
            w.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
            act(static_cast<TF_RelatorioExportar&>(w));
        }, ui::Result::Cancel);
        form->exportar_relatorio(&query, &report, 3);
        EXPECT_TRUE(script.failures().isEmpty()) << script.failures().join("; ").toStdString();
    }
};

TEST_F(ExportWindowTest, PathRules)
{
    // Watches the parameter form behind the global F_Print_Form5, which exists without being
    // visible while the window is open.
    QPointer<TF_Print_Form5> hidden;
    open([&](TF_RelatorioExportar& w) {
        hidden = F_Print_Form5;
        ASSERT_TRUE(hidden);
        EXPECT_FALSE(hidden->isVisible());
        EXPECT_EQ(w.cxComboFormaExportar->currentText(), "Excel");

        // An empty path is refused, with the focus in the path.
        w.cxComboFormaExportar->setFocus();
        // The focus was put on the combo first, so finding it in the path afterwards shows that
        // the refusal moved it.
        w.B_Localiza->click();
        EXPECT_EQ(messages(), QStringList{QString::fromUtf8(
                                  "Não foi informado o caminho para salvar o arquivo. Por favor, verifique!")});
        EXPECT_TRUE(w.caminho->hasFocus());

        // A workbook path is used as typed.
        w.caminho->setText(dir.file("sem_extensao"));
        // Answers the question about viewing the workbook; the file has been saved by then.
        script.answerMessage(ui::Result::No);
        w.B_Localiza->click();
        // Reading it as a workbook shows that the content is xlsx although the name has no
        // extension.
        EXPECT_NO_THROW(xlsxtest::readWorkbook(dir.file("sem_extensao")));

        // PDF gets ".pdf" when the name lacks it, in any case; a typed text that names no item
        // counts as PDF.
        w.cxComboFormaExportar->setCurrentIndex(1);
        // One lower-case and one upper-case extension: neither may get a second ".pdf", as in
        // "MAPA2.PDF.pdf".
        for (const char* nome : {"mapa.pdf", "MAPA2.PDF"}) {
            w.caminho->setText(dir.file(nome));
            w.B_Localiza->click();
            EXPECT_TRUE(QFileInfo::exists(dir.file(nome))) << nome;
            EXPECT_FALSE(QFileInfo::exists(dir.file(QString::fromLatin1(nome) + ".pdf"))) << nome;
        }
        // The combo is editable. "Planilha" matches no item, and the name "outro" without
        // extension then becomes "outro.pdf".
        w.cxComboFormaExportar->setEditText("Planilha");
        w.caminho->setText(dir.file("outro"));
        w.B_Localiza->click();
        EXPECT_TRUE(QFileInfo::exists(dir.file("outro.pdf")));

        // The dialog's default extension: a chosen name without one ends in .xlsx.
        script.answerFile(dir.file("escolhido"));
        w.b_arquivo->click();
        EXPECT_EQ(w.caminho->text(), dir.file("escolhido.xlsx"));
        ASSERT_FALSE(script.records().isEmpty());
        EXPECT_FALSE(script.records().last().confirmOverwrite) << "the save dialog takes an existing file without asking";
        EXPECT_TRUE(w.isRunningModal()) << "the window stays open";
        // Escape closes this window, while the report-parameter form ignores it.
        QTest::keyClick(w.caminho, Qt::Key_Escape);
        EXPECT_FALSE(w.isRunningModal());
    });
    // Lets pending deletions happen; the pointer checks below depend on it.
    application.processMessages();
    EXPECT_FALSE(hidden) << "the hidden form goes with the window";
    EXPECT_EQ(F_RelatorioExportar, nullptr);
    EXPECT_TRUE(reported.isEmpty()) << reported.join("; ").toStdString();

    // Every showing starts on Excel again.
    open([&](TF_RelatorioExportar& w) {
        // The first showing ended with "Planilha" typed in the combo, so index 0 here shows that
        // the choice is not carried over.
        EXPECT_EQ(w.cxComboFormaExportar->currentIndex(), 0);
        EXPECT_EQ(w.cxComboFormaExportar->currentText(), "Excel");
        EXPECT_EQ(w.B_Localiza->text(), "&Salvar");
        EXPECT_TRUE(w.b_detalhe->isHidden() && w.b_imprime->isHidden() && w.b_grafico->isHidden());
        // B_Localiza starts 73 pixels after B_Sair, with no gap for the three hidden buttons.
        EXPECT_EQ(w.B_Localiza->x(), w.B_Sair->x() + 65 + 8) << "hidden buttons take no place";
        EXPECT_EQ(w.cxComboFormaExportar->geometry(), QRect(75, 74, 219, 21));
        EXPECT_EQ(w.caminho->geometry(), QRect(75, 104, 331, 21));
        EXPECT_EQ(w.b_arquivo->geometry(), QRect(412, 103, 20, 22));
        ui::saveScreenshot(&w, formstest::outputFile("f_relatorioexportar.png"));
    });
}

} // namespace
