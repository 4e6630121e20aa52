// The accounting inconsistency window and the exception hook's accounting path: the window
// with rows, nothing without rows, the clean-up in every case, failures shown by the dialog, and
// the printed report.
#include "forms/caminho_contabil.h"
#include "forms/u_erro.h"
#include "forms/u_processarcontabilizacaoinconsistencia.h"
#include "tests/forms/fixture.h"

#include "platform/report/device.h"
#include "platform/ui/screenshot.h"

#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "platform/data/sqlite/sqlite_driver.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

// The pages of a print run.
struct PageCollector : report::Device {
    // Keeps the pages after `printTo` returns, so a test can examine texts and positions without a
    // printer.
    std::vector<report::Page> pages;
    void addPage(report::Page&& page) override { pages.push_back(std::move(page)); }
};

// The upper-case CTB_ONLINE in an error message sends it down the accounting path; the same word
// in lower case does not.
const QString kMarcador = QStringLiteral("ORA-20999: CTB_ONLINE - lançamento não contabilizado");

// Passes errors to the exception hook's `Translate` and judges the path taken by three traces: the
// statements run on the connection, the dialogs the script recorded, and the rows left in the
// tables.
class AccountingPathTest : public formstest::DbFormsTest {
protected:
    TF_Erro erro;
    QStringList statements; // what ran on the host's connection
    QString longHistory;

    void SetUp() override
    {
        // The base binds the data module to the connection first; the trace starts afterwards, so
        // the statements of that set-up are not in the list.
        DbFormsTest::SetUp();
        // Every statement on the connection, to see which blocks ran.
        sqlite3_trace_v2(
            engine(), SQLITE_TRACE_STMT,
            [](unsigned, void* self, void* statement, void*) {
                // The expanded text has the bound values filled in. SQLite allocates it for the
                // caller, hence the `sqlite3_free`, and returns null when it cannot, which is
                // recorded as an empty entry.
                char* sql = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
                static_cast<AccountingPathTest*>(self)->statements << QString::fromUtf8(sql ? sql : "");
                sqlite3_free(sql);
                return 0;
            },
            this);
        // Answers the error dialog with OK, so a test that ends there does not wait for a user;
        // `modalRuns` tells afterwards whether it was shown.
        script.onModal("F_Erro", {}, ui::Result::OK, true);
        // Twelve sentences of 51 characters make 612, well beyond the 250 the grid shows. The
        // blank line and the closing sentence let the report test check that empty lines survive.
        for (int i = 0; i < 12; ++i)
            longHistory += QStringLiteral("Baixa do título %1 sem valor líquido informado; ").arg(60000 + i);
        longHistory += QStringLiteral("\n\nconferir com o financeiro.");
    }

    // The trace holds `this`, while the connection belongs to the base class and outlives this
    // class's members. Detaching it here keeps a late statement from writing to a destroyed list.
    void TearDown() override { sqlite3_trace_v2(engine(), 0, nullptr, nullptr); }

    // The cast is to a reference, so a host connection with another driver throws `std::bad_cast`
    // instead of yielding a null handle.
    sqlite3* engine() { return dynamic_cast<data::SqliteDriver&>(db.connection().driver()).handle(); }

    // Two entries with an error and one without: entry 1 has a value of 0, entry 2 has no credit
    // account, and entry 3 is complete with status C. The later date is inserted first, so an
    // ordered result cannot come from insertion order.
    void addEntries()
    {
        const QString insert = QStringLiteral(
            "insert into orvel_fis.lancamento_contabil (sequencial_lancamento, codigo_empresa, data, chave, especie, "
            "documento, conta_debito, conta_credito, valor, historico, status) values (:seq, :empresa, "
            "to_date(:data, 'dd/mm/yyyy'), :chave, :especie, :doc, :deb, :cred, :valor, :hist, :status)");
        db.run(insert, {{"seq", 1}, {"empresa", 1}, {"data", "06/03/2024"}, {"chave", 2002}, {"especie", "TÍTULO RECEBER"},
                        {"doc", "60001/1"}, {"deb", "1.1.1.02.001"}, {"cred", "1.1.2.01.001"}, {"valor", 0.0},
                        {"hist", longHistory}, {"status", "P"}});
        db.run(insert, {{"seq", 2}, {"empresa", 1}, {"data", "05/03/2024"}, {"chave", 1002}, {"especie", "NF SAÍDA"},
                        {"doc", "1002"}, {"deb", "1.1.2.01.001"}, {"cred", QVariant()}, {"valor", 409.0},
                        {"hist", "Venda cf. NF 1002"}, {"status", "P"}});
        db.run(insert, {{"seq", 3}, {"empresa", 1}, {"data", "05/03/2024"}, {"chave", 1001}, {"especie", "NF SAÍDA"},
                        {"doc", "1001"}, {"deb", "1.1.2.01.001"}, {"cred", "3.1.1.01.001"}, {"valor", 100.0},
                        {"hist", "Venda cf. NF 1001"}, {"status", "C"}});
    }

    // Searches everything traced since the list was last cleared, so a test with several runs has
    // to clear `statements` between them.
    bool ran(const QString& fragment) const
    {
        for (const QString& s : statements)
            if (s.contains(fragment, Qt::CaseInsensitive))
                return true;
        return false;
    }
    bool recorded() const { return ran("Conta de crédito não informada"); }
    // zera_inconsistencia's update, as the dialect writes it.
    bool cleanedUp() const { return ran("SET STATUS = (ORA_IN_TEXT('P',"); }
    int modalRuns(const QString& form) const
    {
        int n = 0;
        // The conditional binds more loosely than `&&`, so both the type and the name must match
        // for a record to add 1.
        for (const auto& r : script.records())
            n += r.type == ui::DialogRecord::Type::Modal && r.formName == form ? 1 : 0;
        return n;
    }
    int leftRows() { return db.rows("select count(*) from orvel_fis.inconsistencia_contabilizacao")[0][0].toInt(); }
};

TEST_F(AccountingPathTest, WithRowsTheWindowShowsThemAndTheTableIsClearedAfterwards)
{
    addEntries();
    // Filled while the window is open and compared after it has closed. If the window is not
    // shown, the list stays empty and the size check stops the test before any indexing.
    QList<QStringList> grid;
    QString footer;
    script.onModal("F_ProcessarContabilizacaoInconsistencia", [&](QWidget& w) {
        auto& form = static_cast<TF_ProcessarContabilizacaoInconsistencia&>(w);
        QAbstractItemModel* view = form.cxGrid1->model();
        // One list per column, with the title first and the cells added row by row, so `grid[1]`
        // becomes the title "Data" followed by the two dates.
        for (int c = 0; c < view->columnCount(); ++c)
            grid.append({view->headerData(c, Qt::Horizontal).toString()});
        for (int r = 0; r < view->rowCount(); ++r)
            for (int c = 0; c < view->columnCount(); ++c)
                grid[c] << view->index(r, c).data().toString();
        footer = form.cxGrid1FooterCount->text();
        EXPECT_EQ(form.cxGrid1->columnWidth(0), 76);
        EXPECT_EQ(form.cxGrid1->columnWidth(4), 146);
        EXPECT_EQ(view->headerData(0, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
        ui::saveScreenshot(&w, formstest::outputFile("f_processarcontabilizacaoinconsistencia.png"));
    });
    // Runs the whole path in one call: the recording block fills the table, the window shows it,
    // and the clean-up empties it before the call returns.
    erro.Translate(nullptr, std::runtime_error(kMarcador.toStdString()));

    ASSERT_EQ(grid.size(), 6);
    EXPECT_EQ(grid[0], QStringList({"Empresa", "1", "1"}));
    EXPECT_EQ(grid[1], QStringList({"Data", "05/03/2024", "06/03/2024"})) << "by date, then kind";
    EXPECT_EQ(grid[2], QStringList({"Chave", "1002", "2002"}));
    EXPECT_EQ(grid[3].first(), QString::fromUtf8("Espécie"));
    EXPECT_EQ(grid[5].first(), QString::fromUtf8("Descrição"));
    // The description joins the reason found with the entry's own history.
    EXPECT_EQ(grid[5][1], QString::fromUtf8("Conta de crédito não informada. Histórico: Venda cf. NF 1002"));
    EXPECT_EQ(grid[5][2].size(), 250) << "the grid shows the first 250 characters";
    EXPECT_TRUE(grid[5][2].startsWith(QString::fromUtf8("Valor do lançamento não informado")));
    EXPECT_EQ(footer, "Total:2");

    EXPECT_EQ(modalRuns("F_Erro"), 0) << "no error dialog";
    EXPECT_TRUE(cleanedUp());
    EXPECT_EQ(leftRows(), 0);
    EXPECT_EQ(db.rows("select count(*) from orvel_fis.lancamento_contabil where status = 'I'")[0][0], "0");
    // The window's release is completed by the message loop, so the global pointer is checked only
    // after pending messages have been handled.
    application.processMessages();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr) << "released";
}

TEST_F(AccountingPathTest, TheGridBindsItsTitlesByFieldNameInRowsOfOneLine)
{
    // A database whose table declares its columns in another order.
    db.run("drop table orvel_fis.inconsistencia_contabilizacao");
    // The columns stand in the reverse of the grid's order, so a grid that bound its titles by
    // position would show the description under "Empresa".
    db.run("create table orvel_fis.inconsistencia_contabilizacao (descricao_erro varchar2(4000), documento "
           "varchar2(30), especie varchar2(30), chave number(10), data date, codigo_empresa number(4) not null)");
    db.run("insert into orvel_fis.inconsistencia_contabilizacao (codigo_empresa, data, chave, especie, documento, "
           "descricao_erro) values (7, to_date('05/03/2024', 'dd/mm/yyyy'), 1002, 'NF SAÍDA', '60001/1', 'Sem conta')");
    // Created directly, without the hook, so no recording or clean-up block touches the row
    // inserted above.
    auto* form = application.create<TF_ProcessarContabilizacaoInconsistencia>();
    form->resize(885, 560);
    form->show();
    QAbstractItemModel* view = form->cxGrid1->model();
    ASSERT_EQ(view->columnCount(), 6);
    ASSERT_EQ(view->rowCount(), 1);
    const QStringList expected[] = {{"Empresa", "7"},         {"Data", "05/03/2024"},
                                    {"Chave", "1002"},        {QString::fromUtf8("Espécie"), QString::fromUtf8("NF SAÍDA")},
                                    {"Documento", "60001/1"}, {QString::fromUtf8("Descrição"), "Sem conta"}};
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ((QStringList{view->headerData(c, Qt::Horizontal).toString(), view->index(0, c).data().toString()}),
                  expected[c]);
    EXPECT_EQ(form->cxGrid1FooterCount->text(), "Total:1");
    EXPECT_LE(form->cxGrid1->rowHeight(0), form->cxGrid1->fontMetrics().height() + 8) << "a row is one line high";
    // The window was shown without a modal run, so the test destroys it itself.
    application.destroy(form);
}

// No entries are added here, so even the accounting case finds nothing to show: it runs the
// recording block and the clean-up, and opens neither the window nor the error dialog.
TEST_F(AccountingPathTest, WhichPathAnErrorTakes)
{
    struct Case {
        const char* message;
        bool accounting;
    } cases[] = {
        {"ORA-20999: CTB_ONLINE", true},
        {"erro ctb_online em minúsculas", false},
        {"ORA-00001: unique constraint", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Both records accumulate, so without clearing them a case would also see the statements
        // and dialogs of the cases before it.
        statements.clear();
        script.clear();
        erro.Translate(nullptr, std::runtime_error(c.message));
        EXPECT_EQ(ran("SET STATUS = (ORA_IN_TEXT('I',"), c.accounting) << "the recording block";
        EXPECT_EQ(cleanedUp(), c.accounting);
        EXPECT_EQ(modalRuns("F_Erro"), c.accounting ? 0 : 1);
        EXPECT_EQ(modalRuns("F_ProcessarContabilizacaoInconsistencia"), 0) << "no rows, no window";
    }
}

TEST_F(AccountingPathTest, AFailingRecordingBlockCreatesNoWindowAndIsShownByTheDialog)
{
    addEntries();
    // The recording block now fails on the absent table, although there are entries for it to
    // record.
    db.run("drop table orvel_fis.inconsistencia_contabilizacao");
    erro.Translate(nullptr, std::runtime_error(kMarcador.toStdString()));
    EXPECT_EQ(modalRuns("F_Erro"), 1);
    // The marker message does not contain this word, so finding it shows that the dialog reports
    // the new failure and not the error that started the path.
    EXPECT_TRUE(erro.sMensagemTecnica.contains("INCONSISTENCIA", Qt::CaseInsensitive))
        << erro.sMensagemTecnica.toStdString();
    EXPECT_EQ(modalRuns("F_ProcessarContabilizacaoInconsistencia"), 0);
    EXPECT_FALSE(cleanedUp()) << "the failure leaves before the window and the clean-up";
    // The window must not even have been created, which is stricter than not having been shown.
    for (QObject* owned : application.ownedObjects())
        EXPECT_EQ(qobject_cast<TF_ProcessarContabilizacaoInconsistencia*>(owned), nullptr);
}

TEST_F(AccountingPathTest, AFailureWhileShowingStillCleansUpAndReachesTheCaller)
{
    addEntries();
    script.onModal("F_ProcessarContabilizacaoInconsistencia",
                   [](QWidget&) { throw std::runtime_error("falha ao desenhar a grade"); });
    try {
        // Called without the hook, so the exception has to come out here. Reaching the next line
        // would mean it was swallowed, which `ADD_FAILURE` reports.
        ExecutaCaminhoContabil(kMarcador);
        ADD_FAILURE() << "the failure was lost";
    } catch (const std::exception& e) {
        EXPECT_EQ(ui::messageOf(e), "falha ao desenhar a grade");
    }
    EXPECT_TRUE(cleanedUp());
    EXPECT_EQ(leftRows(), 0);
    application.processMessages();
    EXPECT_EQ(F_ProcessarContabilizacaoInconsistencia, nullptr);

    // Through the hook the same failure reaches the error dialog.
    statements.clear();
    script.onModal("F_ProcessarContabilizacaoInconsistencia",
                   [](QWidget&) { throw std::runtime_error("falha ao desenhar a grade"); });
    // The first clean-up set the entries back to P, so the recording block finds them again and
    // the window opens a second time. The single error dialog counted below comes from this run,
    // as the direct call showed none.
    erro.Translate(nullptr, std::runtime_error(kMarcador.toStdString()));
    EXPECT_EQ(erro.sMensagemTecnica, "falha ao desenhar a grade");
    EXPECT_EQ(modalRuns("F_Erro"), 1);
    EXPECT_TRUE(cleanedUp());
}

TEST_F(AccountingPathTest, TheReportPrintsTheWholeDescriptionAndAllCompanies)
{
    addEntries();
    // Only the recording block is run, not the whole path, because the clean-up would empty the
    // table before the report could read it.
    db.run("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;");
    auto* form = application.create<TF_ProcessarContabilizacaoInconsistencia>();
    EXPECT_EQ(form->empresaContabil(), "<Todas>") << "no current company";
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    // Both ends of the period are today's date, so the expected text is worked out at run time.
    EXPECT_EQ(form->periodoContabil(), today + " a " + today);

    PageCollector pages;
    form->Relatorio.printTo(pages);
    ASSERT_EQ(pages.pages.size(), 1u);
    const report::Page& page = pages.pages[0];
    const QStringList texts = page.texts();
    EXPECT_TRUE(texts.contains(QString::fromUtf8("Relação Inconsistências Contabilização")));
    EXPECT_TRUE(texts.contains("<Todas>"));
    EXPECT_TRUE(texts.contains(today + " a " + today));
    EXPECT_TRUE(texts.contains("Orvel - Sistemas Corporativos - RB"));
    ASSERT_EQ(page.find("Pag.:").size(), 1u);
    // Positions on the page are an element's own offset plus 6.35, here 6.35 + 178.859 = 185.209.
    EXPECT_NEAR(page.find("Pag.:")[0]->box.left(), 6.35 + 178.859, 0.01);
    // The description's memo: every word of the full text, over many lines inside its column,
    // the empty lines kept.
    QStringList memo;
    QList<double> tops;
    // Picks the text runs that start at 6.35 + 107.95 = 114.3 from the left and lie below 6.35 +
    // 38.1 = 44.45; text higher up in the same column is left out. Page items that are not text
    // are skipped.
    for (const auto& item : page.items)
        if (const auto* run = std::get_if<report::TextRun>(&item); run && std::abs(run->box.left() - (6.35 + 107.95)) < 0.01
                                                                  && run->box.top() > 6.35 + 38.1) {
            memo << run->text;
            tops << run->box.top();
            EXPECT_LE(run->box.width(), 85.461 + 0.01);
        }
    // Also guards the indexing below, which reaches back three lines from the end.
    ASSERT_GT(memo.size(), 10);
    // Line breaks fall anywhere between words, so the lines are joined again before the search.
    // Title 60011 is in the last of the twelve sentences, far beyond 250 characters, so it appears
    // only if the full text is printed.
    EXPECT_TRUE(memo.join(' ').simplified().contains(QStringLiteral("Baixa do título 60011 sem valor líquido informado;")));
    ASSERT_EQ(memo.last(), QString::fromUtf8("conferir com o financeiro."));
    const qsizetype n = tops.size();
    // With a line spacing of p, the last three tops are t, t + p and t + 3p: the final gap is
    // twice the one before because the empty line takes up its own height.
    EXPECT_NEAR(tops[n - 1] - tops[n - 2], 2 * (tops[n - 2] - tops[n - 3]), 0.05) << "the empty line is kept";

    // Printed through the print dialog's PDF choice, for people to look at.
    const QString pdf = formstest::outputFile("relatorio_inconsistencias.pdf");
    // An earlier run may have left this file; removing it makes the size check below speak for
    // this run.
    QFile::remove(pdf);
    script.answerPrint(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
    });
    form->B_Imprime->click();
    EXPECT_EQ(form->Relatorio.deviceType(), report::Report::Printer);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    // A failure raised while printing from the button would land in the application's exception
    // hook, so the list is checked here.
    EXPECT_TRUE(reported.isEmpty()) << reported.join("; ").toStdString();
    application.destroy(form);
}

} // namespace
