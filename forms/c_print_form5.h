#pragma once

#include "platform/lang/translator.h"
#include "platform/ui/click_handler.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/workbook/workbook.h"

#include <QChar>

class QFrame;
class QToolButton;

namespace data {
class Query;
}
namespace report {
class Report;
}
namespace ui {
class ToolBar;
}

// The base of the library's report-parameter windows: a toolbar with Visualiza, Imprime,
// Exportar and Envia (both hidden) and Sair over an empty parameter area that derived forms
// fill.
//
// Contract with a derived report form:
// - it overrides B_VisualizaClick and/or B_ImprimeClick (or binds either button to a handler
//   of its own with ui::setOnClick in its constructor) and may call the base's first;
// - FormCreate, run once the whole form is built, wraps whatever handler each of the two
//   buttons has then in the guard: the focus leaves the current field first (its validation
//   may stop the click), a second click while the first still runs is dropped silently, and
//   the Sender reaches the handler unchanged. A derived FormCreate calls the base's;
// - the handler sets its report's device type and calls Preview, or prints.
class TF_Print_Form5 : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Print_Form5(QWidget* parent = nullptr);
    ~TF_Print_Form5() override;

    ui::PrintOptions PrintDialog1;
    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    ui::ToolBar* ToolBar1;
    QToolButton* B_Sair;
    QToolButton* B_Imprime;
    QToolButton* B_Visualiza;
    QFrame* Bevel_Panel;
    QToolButton* B_Envia;
    lang::Translator siLang_F_Print_Form5;
    QToolButton* B_Exportar;
    QFrame* ToolButton1;
    workbook::Workbook XLS;

    // Published handlers (virtual: a derived form's handler of the same name takes the place).
    virtual void FormCreate(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void FormShow(QObject* Sender);
    virtual void B_VisualizaClick(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void ToolButton6Click(QObject* Sender);
    virtual void B_ConfiguraClick(QObject* Sender);

    // Shows Report (device type "Screen", set by the caller) in the preview window F_Preview,
    // modally, and releases the window afterwards, also when the preview fails.
    void Preview(QObject* Sender, report::Report* Report);

    // Opens the export window for this query (to a workbook) and report (to PDF), modally, and
    // releases it afterwards. The column count is kept for callers; the workbook gets every
    // field.
    void exportar_relatorio(data::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas);
    // The query's rows to the workbook `caminho` through XLS (overwriting it): the worksheet
    // "Relatório" with a header row of field names and a row per record, typed cells, then the
    // question whether to open it. Every failure ends in one information box. Each export on the
    // same instance appends one more empty worksheet to XLS.
    void exportar_excel2(data::Query* Q_Registro, const QString& caminho);
    // The report to the PDF file `caminho`, asking first when it exists (No: nothing happens).
    // The report keeps the device type "PDFFile", the file name and no print dialog.
    void exportar_pdf(report::Report* ppRelatorio, const QString& caminho);
    // The query's rows to the workbook `caminho` as a spreadsheet program would take them:
    // asks before overwriting, widens columns to their texts, writes numbers, dates and text by
    // what each field's text reads as, with the wait cursor. Errors reach the caller.
    void exportar_excel(data::Query* Q_Registro, const QString& caminho, int NumeroTotalColunas);

    // True while the guarded handler of Visualiza or Imprime runs.
    bool botaoClicado() const { return BotaoClicado; }

protected:
    void createEvent() override;
    void showEvent(QShowEvent* event) override;
    bool formKeyDown(QKeyEvent* event) override;

private:
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);
    void executaGuardado(const ui::NotifyEvent& evento, QObject* Sender);
    void traduzCaixasDeMensagem();
    // Opens a finished file in the user's spreadsheet program: LibreOffice Calc when it is
    // installed (abrir_excel), else the desktop's default application for the file
    // (abrir_openoffice), else a warning. The names are those of the automation attempts they
    // replace.
    void abrir_arquivo(const QString& caminho);
    void abrir_excel(const QString& caminho);
    void abrir_openoffice(const QString& caminho);

    bool BotaoClicado = false;
    ui::NotifyEvent EventoVisualizaFilho;
    ui::NotifyEvent EventoImprimeFilho;
};

// The application's global instance of the plain form, while one exists (the export window
// keeps one for its lifetime).
extern TF_Print_Form5* F_Print_Form5;
