/*
 * Binds the report window's buttons to overridable handlers, guards the two report buttons against
 * a second click, translates the message boxes and carries out the exports. The constructor builds
 * the buttons and binds them; createEvent later runs FormCreate, which stores the handlers found
 * on Visualiza and Imprime and puts executaGuardado in front of them. The workbook exports walk
 * the caller's query from its first record, so they move its position. Windows opened from here
 * are released on success and on failure alike.
 */
#include "forms/c_print_form5.h"

#include "datamodule/u_datamodule_library.h"
#include "forms/botao_barra.h"
#include "forms/c_global_form5.h"
#include "forms/tecla_enter.h"
#include "forms/u_preview.h"
#include "forms/u_relatorioexportar.h"
#include "platform/data/field.h"
#include "platform/file/file_error.h"
#include "platform/data/query.h"
#include "platform/report/report.h"
#include "platform/text/date_format.h"
#include "platform/text/number_format.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/launcher.h"
#include "platform/ui/abort.h"
#include "platform/ui/application.h"
#include "platform/ui/progress_dialog.h"
#include "platform/ui/tool_bar.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QPrinter>
#include <QShowEvent>
#include <QToolButton>

#include <optional>
#include <stdexcept>

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// The message boxes' captions and buttons as the translation component holds them; the
// Portuguese column keeps the platform's English texts.
struct TextoCaixa {
    // Key under which the texts are added to the translator and read back by
    // traduzCaixasDeMensagem. For a row of kBotoes it must also be a key of the map in botaoDe.
    const char* nome;
    // One text for each language, in the column order used for the button captions too:
    // Portuguese, Spanish, English. "Cancel" has "Cancelar" in the middle, for example.
    const char* textos[3];
};
const TextoCaixa kTitulos[] = {
    {"Warning", {"Warning", "Advertencia", "Warning"}},
    {"Error", {"Error", "Error", "Error"}},
    {"Information", {"Information", "Información", "Information"}},
    {"Confirm", {"Confirm", "Confirmar", "Confirm"}},
};
const TextoCaixa kBotoes[] = {
    {"Yes", {"&Yes", "&Sí", "&Yes"}},
    {"No", {"&No", "&No", "&No"}},
    {"OK", {"OK", "OK", "OK"}},
    {"Cancel", {"Cancel", "Cancelar", "Cancel"}},
    {"Abort", {"&Abort", "&Abortar", "&Abort"}},
    {"Retry", {"&Retry", "&Reintente", "&Retry"}},
    {"Ignore", {"&Ignore", "&Pasar por alto", "&Ignore"}},
    {"All", {"&All", "&Todo", "&All"}},
    {"NoToAll", {"N&o to All", "N&o a todo", "N&o to All"}},
    {"YesToAll", {"Yes to &All", "Sí &a todo", "Yes to &All"}},
    {"Help", {"&Help", "&Ayudar", "&Help"}},
};

// Turns a name from kBotoes into its button value. A name missing from the map gives a
// default-constructed ui::Button instead of an error, so a new row in kBotoes needs an entry here
// as well.
ui::Button botaoDe(const QString& nome)
{
    static const QMap<QString, ui::Button> botoes{
        {"Yes", ui::Button::Yes},         {"No", ui::Button::No},         {"OK", ui::Button::OK},
        {"Cancel", ui::Button::Cancel},   {"Abort", ui::Button::Abort},   {"Retry", ui::Button::Retry},
        {"Ignore", ui::Button::Ignore},   {"All", ui::Button::All},       {"NoToAll", ui::Button::NoToAll},
        {"YesToAll", ui::Button::YesToAll}, {"Help", ui::Button::Help},
    };
    return botoes.value(nome);
}

// Reads exactly three texts; a further language means widening the array in TextoCaixa and this
// list together.
QStringList textosDe(const TextoCaixa& texto)
{
    return {u8(texto.textos[0]), u8(texto.textos[1]), u8(texto.textos[2])};
}

void processaMensagens()
{
    if (ui::Application* application = ui::Application::instance())
        application->processMessages();
    else
        QCoreApplication::processEvents();
}

} // namespace

TF_Print_Form5::TF_Print_Form5(QWidget* parent) : ui::Form(parent), siLang_F_Print_Form5(this)
{
    setObjectName(QStringLiteral("F_Print_Form5"));
    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(481, 199);
    setFont(FonteSans(8));
    QPalette paleta = palette();
    paleta.setColor(QPalette::WindowText, Qt::black);
    setPalette(paleta);

    PrintDialog1.pageNumbers = true;

    const TBarraForm5 barra = CriaBarraForm5(this);
    Panel_ToolBar = barra.Panel_ToolBar;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;
    Bevel_Panel = barra.Bevel_Panel;

    B_Visualiza = CriaBotaoBarra(ToolBar1, QStringLiteral("B_Visualiza"), QStringLiteral("&Visualiza"),
                                 u8("Exibir o relatório em vídeo"), TGlifo::Visualizar);
    B_Imprime = CriaBotaoBarra(ToolBar1, QStringLiteral("B_Imprime"), QStringLiteral("&Imprime"),
                               u8("Imprimir o relatório"), TGlifo::Imprimir);
    B_Exportar = CriaBotaoBarra(ToolBar1, QStringLiteral("B_Exportar"), QStringLiteral("E&xportar"),
                                QStringLiteral("Exportar"), TGlifo::Exportar);
    B_Envia = CriaBotaoBarra(ToolBar1, QStringLiteral("B_Envia"), QStringLiteral("&Envia"),
                             QStringLiteral("Enviar E-mail"), TGlifo::Enviar);
    B_Sair = CriaBotaoBarra(ToolBar1, QStringLiteral("B_Sair"), QStringLiteral("&Sair"),
                            QStringLiteral("Fechar a janela"), TGlifo::Sair);
    ToolButton1 = CriaDivisorBarra(ToolBar1, QStringLiteral("ToolButton1"));
    // These two buttons get no click handler below, so a derived form that shows one has to bind
    // it too.
    B_Exportar->hide();
    B_Envia->hide();
    for (QWidget* controle : std::initializer_list<QWidget*>{B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair,
                                                             ToolButton1})
        ToolBar1->add(controle);

    // The calls inside the lambdas are virtual and happen at click time, so they reach a derived
    // form's override although the binding is made while only the base part exists.
    ui::setOnClick(B_Visualiza, [this](QObject* sender) { B_VisualizaClick(sender); });
    ui::setOnClick(B_Imprime, [this](QObject* sender) { B_ImprimeClick(sender); });
    ui::setOnClick(B_Sair, [this](QObject* sender) { B_SairClick(sender); });

    siLang_F_Print_Form5.add({
        {QString(), QStringLiteral("Caption"), {"Relatorio", "Reporte", "Report"}},
        {"B_Visualiza", "Caption", {"&Visualiza", "&Ver", "&View"}},
        {"B_Imprime", "Caption", {"&Imprime", "&Imprime", "&Print"}},
        {"B_Envia", "Caption", {"&Envia", "&Envia", "&Send"}},
        {"B_Sair", "Caption", {"&Sair", "&Salir", "E&xit"}},
        {"B_Visualiza", "Hint", {u8("Exibir o relatório em vídeo"), "Vea el informe en video", "View the report on video"}},
        {"B_Imprime", "Hint", {u8("Imprimir o relatório"), "Imprimir el informe", "Print the report"}},
        {"B_Envia", "Hint", {"Enviar E-mail", "Enviar correo", "Send E-mail"}},
        {"B_Sair", "Hint", {"Fechar a janela", "Cierre la ventana", "Close the window"}},
    });
    // The box texts must be in the translator before traduzCaixasDeMensagem, called at the end of
    // the constructor, looks them up by name.
    for (const TextoCaixa& titulo : kTitulos)
        siLang_F_Print_Form5.addString(u8(titulo.nome), textosDe(titulo));
    for (const TextoCaixa& botao : kBotoes)
        siLang_F_Print_Form5.addString(u8(botao.nome), textosDe(botao));
    siLang_F_Print_Form5.setOnLanguageChanged([this](int) { traduzCaixasDeMensagem(); });
    if (DataModule_Library)
        siLang_F_Print_Form5.link(&DataModule_Library->siLangDispatcher_Main);
    // Called directly so that the boxes get their texts without waiting for a language change,
    // also when DataModule_Library is null and nothing is linked.
    traduzCaixasDeMensagem();
}

TF_Print_Form5::~TF_Print_Form5()
{
    // Derived forms run this destructor as well, so the global is cleared only when it points to
    // this very object; another live instance keeps its pointer.
    if (F_Print_Form5 == this)
        F_Print_Form5 = nullptr;
}

// Copies the current language's texts into the object ui::dialogs() returns, not into this window,
// which is how the boxes opened by the exports come to show them. It runs once at construction and
// again at each reported language change.
void TF_Print_Form5::traduzCaixasDeMensagem()
{
    const auto texto = [this](const char* nome) { return siLang_F_Print_Form5.string(u8(nome)); };
    ui::Dialogs& caixas = ui::dialogs();
    caixas.setKindCaption(ui::MessageKind::Warning, texto("Warning"));
    caixas.setKindCaption(ui::MessageKind::Error, texto("Error"));
    caixas.setKindCaption(ui::MessageKind::Information, texto("Information"));
    // Question and Confirmation share one caption, so "Confirm" is looked up for both.
    caixas.setKindCaption(ui::MessageKind::Question, texto("Confirm"));
    caixas.setKindCaption(ui::MessageKind::Confirmation, texto("Confirm"));
    for (const TextoCaixa& botao : kBotoes)
        caixas.setButtonText(botaoDe(u8(botao.nome)), texto(botao.nome));
}

void TF_Print_Form5::FormCreate(QObject*)
{
    processaMensagens();
    // The handlers have to be read before the guards replace them. For the same reason this must
    // run only once per form: a second run would store the guard itself, and a click would then
    // set BotaoClicado, enter the guard again and abort before the real handler was reached.
    EventoVisualizaFilho = ui::onClick(B_Visualiza);
    EventoImprimeFilho = ui::onClick(B_Imprime);
    // A handler bound with ui::setOnClick after this point replaces the guard and runs without it.
    ui::setOnClick(B_Visualiza, [this](QObject* sender) { ExecutaVisualizaFilho(sender); });
    ui::setOnClick(B_Imprime, [this](QObject* sender) { ExecutaImprimeFilho(sender); });
    BotaoClicado = false;
}

void TF_Print_Form5::FormKeyPress(QObject*, QChar& Key)
{
    TeclaEnter(this, Key);
}

void TF_Print_Form5::FormShow(QObject*) {}

void TF_Print_Form5::B_VisualizaClick(QObject*) {}

void TF_Print_Form5::B_ImprimeClick(QObject*) {}

void TF_Print_Form5::B_SairClick(QObject*)
{
    close();
}

void TF_Print_Form5::ToolButton6Click(QObject*)
{
    close();
}

void TF_Print_Form5::B_ConfiguraClick(QObject*)
{
    QPrinter impressora;
    ui::dialogs().printSetup(impressora, PrintDialog1);
}

void TF_Print_Form5::Preview(QObject*, report::Report* Report)
{
    ui::Application* application = ui::Application::instance();
    TF_Preview* janela = application ? application->create<TF_Preview>() : new TF_Preview;
    F_Preview = janela;
    // The window is freed the way it was made: release for one created by the application,
    // deleteLater for a plain new. deleteLater waits for the event loop, so the object is not
    // destroyed under calls still on the stack.
    const auto libera = [application, janela] {
        if (application)
            application->release(janela);
        else
            janela->deleteLater();
    };
    // Catching everything and throwing it again frees the window for exceptions of whatever type,
    // while the caller still receives the original one.
    try {
        janela->Execute(Report);
    } catch (...) {
        libera();
        throw;
    }
    libera();
}

void TF_Print_Form5::ExecutaVisualizaFilho(QObject* Sender)
{
    executaGuardado(EventoVisualizaFilho, Sender);
}

void TF_Print_Form5::ExecutaImprimeFilho(QObject* Sender)
{
    executaGuardado(EventoImprimeFilho, Sender);
}

// Common path of both guarded buttons. Because they share the one flag BotaoClicado, a click on
// Imprime is also dropped while the handler of Visualiza runs, and the other way round.
void TF_Print_Form5::executaGuardado(const ui::NotifyEvent& evento, QObject* Sender)
{
    // Comes before the flag is set, so an exception raised while the focus leaves the field stops
    // the click without leaving BotaoClicado true.
    clearActiveControl();
    if (BotaoClicado)
        ui::abort();
    BotaoClicado = true;
    try {
        // A button that had no handler when FormCreate ran leaves an empty event here; the click
        // then does nothing.
        if (evento)
            evento(Sender);
    } catch (...) {
        // Without this reset a handler that failed once would leave the flag set, and each later
        // click on either button would end in ui::abort.
        BotaoClicado = false;
        throw;
    }
    BotaoClicado = false;
}

void TF_Print_Form5::createEvent()
{
    FormCreate(this);
}

void TF_Print_Form5::showEvent(QShowEvent* event)
{
    if (!event->spontaneous())
        CentraNaTela(this);
    ui::Form::showEvent(event);
    // FormShow is handed to ui::dispatch only after the base class has processed the event.
    // Restoring a minimised window does not run it again, but hiding the form and showing it from
    // code does.
    if (!event->spontaneous())
        ui::dispatch([this] { FormShow(this); });
}

bool TF_Print_Form5::formKeyDown(QKeyEvent* event)
{
    // Only Enter, character 13, goes on to FormKeyPress; for other keys the function returns
    // false, so an override of FormKeyPress never sees them from here.
    QChar key = CaractereDaTecla(event->key(), event->modifiers(), event->text());
    if (key != QChar(13))
        return false;
    FormKeyPress(this, key);
    // FormKeyPress takes the key by reference and may clear it. A cleared key returns true,
    // meaning it was used up; a key still holding 13 returns false.
    return key.isNull();
}

// ---- exports ------------------------------------------------------------------------------

namespace {

// Rows written between two steps of an export's progress: often enough for the window to
// follow and Cancelar to answer (a step every few tens of milliseconds), rarely enough that
// the window's repaints cost nothing next to the rows (at 200 they were 3% of the export).
constexpr int kRegistrosPorPasso = 1000;

const char kSobrescrever[] = "O Arquivo informado já existe. \r\nDeseja sobrescrever o arquivo existente?";
const char kExportado[] = "Relatório exportado com sucesso";

// Asks before a file is overwritten; false when the user says No.
bool podeSobrescrever(const QString& caminho)
{
    if (!QFileInfo::exists(caminho))
        return true;
    return ui::dialogs().messageBox(ui::MessageKind::Warning, {}, u8(kSobrescrever), ui::Button::Yes | ui::Button::No)
           != ui::Result::No;
}

// A null query raises an exception instead of returning a flag. exportar_excel2 calls this inside
// its try and so shows a message box, while in exportar_excel the exception goes to the caller.
void exigeConsulta(const data::Query* consulta)
{
    if (!consulta)
        throw std::invalid_argument("no query to export");
}

// The default cursor comes back however the export ends.
struct CursorPadrao {
    // Being a destructor, this also runs when an exception leaves the block in which the object
    // lives.
    ~CursorPadrao() { ui::dialogs().setCursor(ui::Cursor::Default); }
};

} // namespace

void TF_Print_Form5::exportar_relatorio(data::Query* Q_Registro, report::Report* ppRelatorio, int NumeroTotalColunas)
{
    Q_UNUSED(NumeroTotalColunas);
    ui::Application* application = ui::Application::instance();
    TF_RelatorioExportar* janela =
        application ? application->create<TF_RelatorioExportar>() : new TF_RelatorioExportar;
    // Without a ui::Application the form's life cycle is run by hand: runCreate here, then
    // runDestroy followed by deleteLater in libera.
    if (!application)
        janela->runCreate();
    F_RelatorioExportar = janela;
    // The window needs its query and report before showModal, which returns only once it is
    // closed. Both are plain pointers that stay the caller's and must outlive the call.
    janela->Q_Registro = Q_Registro;
    janela->ppRelatorio = ppRelatorio;
    const auto libera = [application, janela] {
        if (application) {
            application->release(janela);
        } else {
            janela->runDestroy();
            janela->deleteLater();
        }
    };
    try {
        janela->showModal();
    } catch (...) {
        libera();
        throw;
    }
    libera();
}

void TF_Print_Form5::exportar_excel2(data::Query* Q_Registro, const QString& caminho)
{
    try {
        exigeConsulta(Q_Registro);
        // XLS is a field and lives as long as the form, so sheet 0 is cleared before a new export
        // is written to it.
        XLS.clearSheet(0);
        XLS.setFileName(caminho);
        XLS.addSheet();
        XLS.setSheetName(0, u8("Relatório"));
        const std::unique_ptr<workbook::Writer> planilha = XLS.open();

        Q_Registro->first();
        const int campos = Q_Registro->fieldCount();
        for (int coluna = 0; coluna < campos; ++coluna)
            planilha->writeText(0, 0, coluna, Q_Registro->field(coluna).name());
        // A long export shows how far it is and may be cancelled: the file is then not written.
        ui::ProgressDialog progresso(QApplication::activeWindow(), QStringLiteral("Exportar"));
        // The record count is the total that the steps in the loop below count towards.
        progresso.progress().start(Q_Registro->recordCount(), QStringLiteral("Registros"));
        int registro = 0;
        while (!Q_Registro->eof()) {
            // The test for zero is needed because 0 % 1000 is 0 too, and a step would be reported
            // before a single row was written. With 2500 records the steps come after 1000 and
            // 2000 rows, and finish closes the remaining 500.
            if (registro > 0 && registro % kRegistrosPorPasso == 0)
                progresso.progress().step(kRegistrosPorPasso);
            // Row 0 holds the field names, so record 0 goes to row 1.
            const int linha = registro + 1;
            for (int coluna = 0; coluna < campos; ++coluna) {
                const data::Field& campo = Q_Registro->field(coluna);
                // The cell type follows the field's declared type, not the look of its text. A
                // text field holding only digits therefore stays text here, whereas exportar_excel
                // would try to read it as a number.
                switch (campo.type()) {
                case data::Field::Type::Float:
                    planilha->writeNumber(0, linha, coluna, campo.asFloat());
                    break;
                case data::Field::Type::Integer:
                    planilha->writeInteger(0, linha, coluna, campo.asInteger());
                    break;
                case data::Field::Type::DateTime:
                    planilha->writeDateTime(0, linha, coluna, campo.asDateTime());
                    break;
                default:
                    planilha->writeText(0, linha, coluna, campo.displayText());
                    break;
                }
            }
            Q_Registro->next();
            ++registro;
        }
        progresso.finish();
        planilha->save();

        if (ui::dialogs().messageBox(ui::MessageKind::Question, u8(".:: Processo Concluído ::."),
                                     u8("Exportação concluída! \r\nDeseja visualizar a planilha?"),
                                     ui::Button::Yes | ui::Button::No)
            == ui::Result::Yes)
            abrir_arquivo(XLS.fileName());
    } catch (const ui::Abort&) {
        // The first matching handler wins, so this one has to stay ahead of the std::exception
        // handler to keep a cancel from being reported as a failed export.
        throw; // cancelled by the user: nothing was written, nothing to say
    } catch (const file::FileError& falha) {
        // The file itself could not be written (a full disk, a folder without permission, a
        // device): its reason alone, never "is Office installed?"; the old file is kept.
        ui::dialogs().messageBox(ui::MessageKind::Error, {}, falha.message());
    } catch (const std::exception& falha) {
        // The reason goes with the message: "is Office installed?" alone would send the user
        // after the wrong cause (a file open elsewhere).
        ui::dialogs().messageBox(ui::MessageKind::Information, {},
                                 u8("Erro ao Gerar Arquivo! Por favor verifique se esta instalado o programa: "
                                    "Office ou OpenOffice.")
                                     + QStringLiteral("\r\n\r\n") + ui::messageOf(falha));
    }
}

void TF_Print_Form5::exportar_pdf(report::Report* ppRelatorio, const QString& caminho)
{
    // Raised outside the try, so a null report reaches the caller as an exception and shows no box
    // here.
    if (!ppRelatorio)
        throw std::invalid_argument("exportar_pdf: no report to export");
    // Asked before the report is touched, so after a No its device type, file name and dialog
    // setting are as they were.
    if (!podeSobrescrever(caminho))
        return;
    ppRelatorio->setDeviceType(report::Report::PdfFile);
    ppRelatorio->setOutputFileName(caminho);
    ppRelatorio->setShowPrintDialog(false);
    try {
        ppRelatorio->print();
    } catch (const file::FileError& falha) {
        // Nothing was exported: the old file stays, and the user reads why.
        ui::dialogs().messageBox(ui::MessageKind::Error, {}, falha.message());
        // Leaves here so that the success message below does not follow the error.
        return;
    }
    ui::dialogs().messageBox(ui::MessageKind::Information, {}, u8(kExportado));
}

void TF_Print_Form5::exportar_excel(data::Query* Q_Registro, const QString& caminho, int NumeroTotalColunas)
{
    exigeConsulta(Q_Registro);
    if (!podeSobrescrever(caminho))
        return;
    // A workbook local to this call, unlike the XLS field used by exportar_excel2, so nothing
    // carries over from one export to the next.
    workbook::Workbook pasta;
    pasta.setFileName(caminho);
    const std::unique_ptr<workbook::Writer> planilha = pasta.open();
    // Zero stands for every field; another number takes that many from the left, so 3 writes
    // fields 0 to 2. It must not exceed the field count, since the loops read field(i - 1) up to
    // it.
    const int colunas = NumeroTotalColunas == 0 ? Q_Registro->fieldCount() : NumeroTotalColunas;

    Q_Registro->first();
    {
        // The inner block ends before save and the final message, so the default cursor is already
        // back when the box opens.
        CursorPadrao padrao;
        ui::dialogs().setCursor(ui::Cursor::SqlWait);
        // Starts at 1 and serves both as record number and as sheet row: record 1 goes to row 1,
        // below the header in row 0. An empty query never enters the loop, so its file gets no
        // header either.
        int registro = 1;
        while (!Q_Registro->eof()) {
            // The header comes with the first record; its row is written whole first, since rows
            // are streamed in order.
            for (int i = 1; registro == 1 && i <= colunas; ++i) {
                const QString nome = Q_Registro->field(i - 1).name();
                // Widths only grow. If the column is 10 wide, a name of 14 characters sets it to
                // 17; after that a value of 17 or fewer changes nothing, and one of 20 sets it to
                // 25.
                if (planilha->columnWidth(0, i - 1) < nome.size())
                    planilha->setColumnWidth(0, i - 1, nome.size() + 3);
                planilha->writeText(0, 0, i - 1, nome);
            }
            for (int i = 1; i <= colunas; ++i) {
                const data::Field& campo = Q_Registro->field(i - 1);
                const int coluna = i - 1;
                const QString texto = campo.displayText();
                if (!campo.isNull() && planilha->columnWidth(0, coluna) < texto.size())
                    planilha->setColumnWidth(0, coluna, texto.size() + 5);
                const bool numerico =
                    campo.type() == data::Field::Type::Float || campo.type() == data::Field::Type::Integer;
                // What the text reads as decides the cell: number first, then date, otherwise
                // text. For a field that is itself numeric or a date the stored value is written,
                // not the parsed one, so a 2.345 shown as "2.35" keeps its third decimal. A
                // numeric field whose text does not parse is written as text.
                if (const std::optional<double> numero = text::tryParseNumber(texto))
                    planilha->writeNumber(0, registro, coluna, numerico ? campo.asFloat() : *numero);
                else if (const std::optional<QDateTime> data = text::tryParseDateTime(texto))
                    planilha->writeDateTime(0, registro, coluna,
                                            campo.type() == data::Field::Type::DateTime ? campo.asDateTime() : *data);
                else
                    planilha->writeText(0, registro, coluna, texto);
            }
            Q_Registro->next();
            ++registro;
        }
    }
    planilha->save();
    ui::dialogs().messageBox(ui::MessageKind::Information, {}, u8(kExportado));
}

// Each attempt reports failure by throwing, which is swallowed here to move on to the next; a
// success returns at once, so the warning appears only after both have failed.
void TF_Print_Form5::abrir_arquivo(const QString& caminho)
{
    try {
        abrir_excel(caminho);
        return;
    } catch (const std::exception&) {
    }
    try {
        abrir_openoffice(caminho);
        return;
    } catch (const std::exception&) {
    }
    ui::dialogs().messageBox(ui::MessageKind::Warning, u8(".:: Advertência ::."),
                             u8("Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                                "Verifique se algum destes softwares estão instalado!"));
}

void TF_Print_Form5::abrir_excel(const QString& caminho)
{
    const QString calc = ui::Launcher::findProgram({QStringLiteral("localc"), QStringLiteral("libreoffice"),
                                                    QStringLiteral("soffice")});
    if (calc.isEmpty())
        throw std::runtime_error("LibreOffice Calc is not installed");
    QStringList argumentos{caminho};
    // localc opens Calc by itself, while the general launchers need --calc ahead of the file. If
    // soffice is found the arguments are "--calc" and the path; if localc is found, the path
    // alone.
    if (QFileInfo(calc).fileName() != QStringLiteral("localc"))
        argumentos.prepend(QStringLiteral("--calc"));
    // A program that is found but does not start also throws, so abrir_arquivo still tries the
    // desktop's default application.
    if (!ui::Launcher::startProgram(calc, argumentos))
        throw std::runtime_error("LibreOffice Calc could not be started");
}

void TF_Print_Form5::abrir_openoffice(const QString& caminho)
{
    if (!ui::Launcher::openDocument(caminho))
        throw std::runtime_error("No application opens the file");
}
