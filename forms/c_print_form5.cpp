#include "forms/c_print_form5.h"

#include "datamodule/u_datamodule_library.h"
#include "forms/botao_barra.h"
#include "forms/c_global_form5.h"
#include "forms/tecla_enter.h"
#include "forms/u_preview.h"
#include "platform/ui/abort.h"
#include "platform/ui/application.h"
#include "platform/ui/tool_bar.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QPrinter>
#include <QShowEvent>
#include <QToolButton>

TF_Print_Form5* F_Print_Form5 = nullptr;

namespace {

QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// The message boxes' captions and buttons as the translation component holds them; the
// Portuguese column keeps the platform's English texts.
struct TextoCaixa {
    const char* nome;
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
    B_Exportar->hide();
    B_Envia->hide();
    for (QWidget* controle : std::initializer_list<QWidget*>{B_Visualiza, B_Imprime, B_Exportar, B_Envia, B_Sair,
                                                             ToolButton1})
        ToolBar1->add(controle);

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
    for (const TextoCaixa& titulo : kTitulos)
        siLang_F_Print_Form5.addString(u8(titulo.nome), textosDe(titulo));
    for (const TextoCaixa& botao : kBotoes)
        siLang_F_Print_Form5.addString(u8(botao.nome), textosDe(botao));
    siLang_F_Print_Form5.setOnLanguageChanged([this](int) { traduzCaixasDeMensagem(); });
    if (DataModule_Library)
        siLang_F_Print_Form5.link(&DataModule_Library->siLangDispatcher_Main);
    traduzCaixasDeMensagem();
}

TF_Print_Form5::~TF_Print_Form5()
{
    if (F_Print_Form5 == this)
        F_Print_Form5 = nullptr;
}

void TF_Print_Form5::traduzCaixasDeMensagem()
{
    const auto texto = [this](const char* nome) { return siLang_F_Print_Form5.string(u8(nome)); };
    ui::Dialogs& caixas = ui::dialogs();
    caixas.setKindCaption(ui::MessageKind::Warning, texto("Warning"));
    caixas.setKindCaption(ui::MessageKind::Error, texto("Error"));
    caixas.setKindCaption(ui::MessageKind::Information, texto("Information"));
    caixas.setKindCaption(ui::MessageKind::Question, texto("Confirm"));
    caixas.setKindCaption(ui::MessageKind::Confirmation, texto("Confirm"));
    for (const TextoCaixa& botao : kBotoes)
        caixas.setButtonText(botaoDe(u8(botao.nome)), texto(botao.nome));
}

void TF_Print_Form5::FormCreate(QObject*)
{
    processaMensagens();
    EventoVisualizaFilho = ui::onClick(B_Visualiza);
    EventoImprimeFilho = ui::onClick(B_Imprime);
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
    const auto libera = [application, janela] {
        if (application)
            application->release(janela);
        else
            janela->deleteLater();
    };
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

void TF_Print_Form5::executaGuardado(const ui::NotifyEvent& evento, QObject* Sender)
{
    clearActiveControl();
    if (BotaoClicado)
        ui::abort();
    BotaoClicado = true;
    try {
        if (evento)
            evento(Sender);
    } catch (...) {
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
    if (!event->spontaneous())
        ui::dispatch([this] { FormShow(this); });
}

bool TF_Print_Form5::formKeyDown(QKeyEvent* event)
{
    QChar key = CaractereDaTecla(event->key(), event->modifiers(), event->text());
    if (key != QChar(13))
        return false;
    FormKeyPress(this, key);
    return key.isNull();
}
