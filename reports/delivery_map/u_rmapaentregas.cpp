/*
 * Builds the parameter window of the delivery map, checks what the user entered and runs the
 * report's main query from it. FormShow fills in the dates and company, and the manifest box can
 * be typed into or filled from the search. Preview, print and export all go through
 * PreparaRelatorio, which either stops the action or leaves Q_Relatorio open for the caller to
 * use. The layout and its queries live in the member Relatorio, so the form only sets parameters,
 * output device and sequence visibility there. ExibeMapaEntregas shows the window and, in the
 * modal case, also frees it.
 */
#include "reports/delivery_map/u_rmapaentregas.h"

#include "reports/delivery_map/consultas_mapa_entregas.h"
#include "reports/delivery_map/tcxdateedit.h"
#include "reports/delivery_map/tdblookupcombobox.h"

#include "datamodule/rotinas_banco.h"
#include "forms/tecla_virtual.h"
#include "platform/data/field.h"
#include "platform/data/param.h"
#include "platform/text/date_format.h"
#include "platform/text/date_time_value.h"
#include "platform/ui/abort.h"
#include "platform/ui/application.h"
#include "platform/ui/click_handler.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/dialogs.h"
#include "search/c_pesquisaglobal5.h"

#include <QCheckBox>
#include <cmath>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

TF_RMapaEntregas* F_RMapaEntregas = nullptr;

std::function<double()> TF_RMapaEntregas::RelogioLocal = [] {
    return text::toDateTimeValue(QDateTime::currentDateTime());
};
// Used only for the clock comparison in ExibeMapaEntregas. The default dates come from
// hojeNoServidor, which calls DataHoraServidor directly, so replacing this function does not
// change them.
std::function<double()> TF_RMapaEntregas::RelogioServidor = [] { return DataHoraServidor(); };

namespace {

// The form is the label's Qt parent and so deletes it; callers keep the pointer only to reach it.
QLabel* rotulo(QWidget* form, const char* nome, const QString& texto, int left, int top)
{
    auto* label = new QLabel(texto, form);
    label->setObjectName(QString::fromLatin1(nome));
    label->adjustSize();
    label->move(left, top);
    return label;
}

// Top and size are fixed here so that the two period fields share one row; only the left edge
// differs.
TcxDateEdit* campoData(QWidget* form, const char* nome, int left)
{
    auto* edit = new TcxDateEdit(form);
    edit->setObjectName(QString::fromLatin1(nome));
    edit->setGeometry(left, 112, 143, 21);
    return edit;
}

QDate dataDe(double valor) { return text::fromDateTimeValue(valor).date(); }

// Today's server date without the time of day.
double hojeNoServidor() { return std::floor(DataHoraServidor()); }

// Only shows the message and returns. A caller that must not go on has to call ui::abort() itself
// afterwards.
void informa(const QString& texto) { ui::dialogs().messageBox(ui::MessageKind::Information, {}, texto); }

} // namespace

// Q_Relatorio and ppRelatorio are references into Relatorio, which is declared before them in the
// class and is therefore built first. Keep that order if members are moved.
TF_RMapaEntregas::TF_RMapaEntregas(QWidget* parent)
    : TF_Print_Form5(parent), Q_Relatorio(Relatorio.Q_Relatorio), ppRelatorio(Relatorio.ppRelatorio)
{
    setObjectName(QStringLiteral("F_RMapaEntregas"));
    setWindowTitle(QStringLiteral("Mapa de Entregas"));
    // The width stays as the base form left it. The height has to leave room for the lowest
    // control added here, the check box, which ends at 216 + 17 = 233.
    setFixedSize(width(), 259);

    // The queries only get their database and text here; Q_Empresa is opened in FormShow and
    // Q_ValidaRomaneio once per manifest in PreparaRelatorio.
    Q_Empresa.setDatabaseName(QStringLiteral("Data_Base"));
    Q_Empresa.setSql(MapaEntregasSql::Empresa());
    DSQ_Empresa.setObjectName(QStringLiteral("DSQ_Empresa"));
    DSQ_Empresa.setQuery(&Q_Empresa);
    Q_ValidaRomaneio.setDatabaseName(QStringLiteral("Data_Base"));
    Q_ValidaRomaneio.setSql(MapaEntregasSql::ValidaRomaneio());

    Label1 = rotulo(this, "Label1", QStringLiteral("Empresa"), 69, 89);
    Label1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    cmbEmpresa = new TDBLookupComboBox(this);
    cmbEmpresa->setObjectName(QStringLiteral("cmbEmpresa"));
    cmbEmpresa->setGeometry(115, 87, 292, 21);
    cmbEmpresa->setKeyField(QStringLiteral("CODIGO_EMPRESA"));
    cmbEmpresa->setListField(QStringLiteral("RAZAO_SOCIAL"));
    cmbEmpresa->setListSource(&DSQ_Empresa);

    Label4 = rotulo(this, "Label4", QStringLiteral("PerÍodo"), 74, 116);
    edtDataInicial = campoData(this, "edtDataInicial", 115);
    edtDataFinal = campoData(this, "edtDataFinal", 264);

    Label3 = rotulo(this, "Label3", QStringLiteral("Romaneio"), 62, 139);
    edtRomaneio = new QPlainTextEdit(this);
    edtRomaneio->setObjectName(QStringLiteral("edtRomaneio"));
    edtRomaneio->setGeometry(115, 137, 80, 73);
    edtRomaneio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    edtRomaneio->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab goes on to the next control: a manifest number never holds a tab.
    edtRomaneio->setTabChangesFocus(true);
    // The filter lets the form see F3 before the text box handles the key.
    edtRomaneio->installEventFilter(this);

    btnRomaneio = new QToolButton(this);
    btnRomaneio->setObjectName(QStringLiteral("btnRomaneio"));
    btnRomaneio->setGeometry(197, 138, 21, 21);
    btnRomaneio->setAutoRaise(true);
    btnRomaneio->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnRomaneio->setToolTip(QStringLiteral("Pesquisar romaneios (F3)"));
    ui::setOnClick(btnRomaneio, [this](QObject* sender) { btnRomaneioClick(sender); });

    cbOrdemEntrega = new QCheckBox(QStringLiteral("Exibir Ordem Entrega"), this);
    cbOrdemEntrega->setObjectName(QStringLiteral("cbOrdemEntrega"));
    cbOrdemEntrega->setGeometry(115, 216, 143, 17);
    ui::setOnClick(cbOrdemEntrega, [this](QObject* sender) { cbOrdemEntregaClick(sender); });

    setTabOrder(cmbEmpresa, edtDataInicial);
    setTabOrder(edtDataInicial, edtDataFinal);
    setTabOrder(edtDataFinal, edtRomaneio);
    setTabOrder(edtRomaneio, cbOrdemEntrega);

    // Both buttons run the one handler, which tells them apart by Sender; the base's
    // FormCreate wraps them in its guard afterwards.
    ui::setOnClick(B_Imprime, [this](QObject* sender) { B_VisualizaClick(sender); });
    // The key must match the one B_VisualizaClick looks up when the query returns no rows. The
    // texts are in the order Portuguese, Spanish, English.
    siLang_F_Print_Form5.addString(
        QStringLiteral("NadaEncontrado"),
        {QStringLiteral("Nenhum romaneio encontrado para os parâmetros informados."),
         QStringLiteral("No se encontró ningún manifiesto de carga para los parámetros informados."),
         QStringLiteral("No load manifest was found for the given parameters.")});

    // Exportar is offered here: the map's rows to a workbook and the report to PDF.
    B_Exportar->show();
    ui::setOnClick(B_Exportar, [this](QObject* sender) { B_ExportarClick(sender); });
}

TF_RMapaEntregas::~TF_RMapaEntregas()
{
    // Clears the global only when it points to this form, so destroying an older form does not
    // lose the pointer to a newer one.
    if (F_RMapaEntregas == this)
        F_RMapaEntregas = nullptr;
}

// After a modal call the form no longer exists, whichever way the call ended, so the caller must
// not use its pointer again. A modeless form stays alive after the return.
void ExibeMapaEntregas(TF_RMapaEntregas* form, bool Modal)
{
    if (!Modal) {
        form->show();
        return;
    }
    // A form owned by the application is released through it; any other form is deleted directly,
    // so exactly one of the two frees it.
    const auto libera = [form] {
        if (ui::Application* application = ui::Application::instance(); application && application->owns(form))
            application->destroy(form);
        else
            delete form;
    };
    try {
        const double servidor = TF_RMapaEntregas::RelogioServidor();
        const double local = TF_RMapaEntregas::RelogioLocal();
        // The clocks are in days, so 0.125 is three hours either way. With the server at 45000.50,
        // a local 45000.60 lies within 45000.375 to 45000.625 and the window opens; a local
        // 45000.63 gives the warning.
        if (servidor - 0.125 > local || servidor + 0.125 < local)
            ui::dialogs().messageBox(ui::MessageKind::Warning, {},
                                     QStringLiteral("Data/hora do servidor é muito diferente do computador local."));
        else
            form->showModal();
    } catch (...) {
        // An exception from a clock, the dialog or the window still frees the form before it
        // travels on to the caller.
        libera();
        throw;
    }
    libera();
}

void TF_RMapaEntregas::FormShow(QObject* Sender)
{
    TF_Print_Form5::FormShow(Sender);
    edtDataFinal->setDate(hojeNoServidor());
    edtDataInicial->setDate(hojeNoServidor());
    // Closing first makes each showing read the companies again; the current company is selected
    // once the list is open.
    Q_Empresa.close();
    Q_Empresa.open();
    cmbEmpresa->setKeyValue(EmpresaAtual());
}

void TF_RMapaEntregas::btnRomaneioClick(QObject*)
{
    edtRomaneio->setFocus();
    const double inicial = edtDataInicial->Date();
    const double final = edtDataFinal->Date();
    if (inicial <= 0 || final <= 0) {
        informa(QStringLiteral("Informar a Data Inicial e Final para Efetuar a Pesquisa."));
        ui::abort();
    }
    if (final < inicial) {
        informa(QStringLiteral("Data Inicial é maior que a Data Final"));
        ui::abort();
    }
    // The company's code comes from the list, not from typing; with no list row there is no
    // code, and the search then covers every company instead of failing on its own text.
    QString empresa = QStringLiteral("NULL");
    if (Q_Empresa.active() && !Q_Empresa.eof()) {
        const QString texto = Q_Empresa.fieldByName(QStringLiteral("CODIGO_EMPRESA")).displayText();
        if (!texto.isEmpty())
            empresa = texto;
    }
    // With company 3 the DECODE yields 3 and filters on it; with NULL, NVL gives 0 and the DECODE
    // returns the row's own company, so the condition holds for each row that has one. TRUNC drops
    // the time of day, which keeps manifests from the afternoon of the last day. The EXISTS leaves
    // out manifests without an invoice.
    const QString sql =
        QStringLiteral("SELECT /*PRG # 8658*/ V.SEQUENCIAL_ROMANEIO \"Código\", SUBSTR(V.OBSERVACOES, 1, 30) \"Observação\", "
                       "V.CODIGO_EMPRESA \"Empresa\"\n"
                       "  FROM ORVEL_VEN.ROMANEIO V\n"
                       " WHERE V.CODIGO_EMPRESA = DECODE(NVL(")
        + empresa + QStringLiteral(",0),0,V.CODIGO_EMPRESA,") + empresa + QStringLiteral(")\n")
        + QStringLiteral("   AND TRUNC(V.DATA) BETWEEN '") + text::dateToText(dataDe(inicial)) + QStringLiteral("' AND '")
        + text::dateToText(dataDe(final)) + QStringLiteral("'\n")
        + QStringLiteral("   AND EXISTS (SELECT n.sequencial_nota_Saida \n"
                         "                 FROM orvel_mat.nota_saida n  \n"
                         "                WHERE n.sequencial_romaneio = v.sequencial_romaneio)");
    const QVariant escolhido = F_PesquisaGlobal5->Open(sql, 1, 1, 1, pgWordSearch, QString());
    // The choice is added on a line of its own, so earlier numbers stay and several searches build
    // up a list. A null result leaves the box as it was.
    if (!escolhido.isNull())
        edtRomaneio->appendPlainText(escolhido.toString());
}

void TF_RMapaEntregas::edtRomaneioKeyDown(QObject*, int& Key, Qt::KeyboardModifiers)
{
    if (Key == VK::F3)
        btnRomaneioClick(btnRomaneio);
}

bool TF_RMapaEntregas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtRomaneio && event->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(event);
        // The key by its virtual key code, as the handler expects; the key goes on unchanged.
        int codigo = TeclaVirtual(*tecla);
        const Qt::KeyboardModifiers shift = tecla->modifiers();
        // The handler receives a local copy of the key code, so assigning to Key there would not
        // alter the event.
        ui::dispatch([&] { edtRomaneioKeyDown(edtRomaneio, codigo, shift); });
    }
    return TF_Print_Form5::eventFilter(watched, event);
}

// On return Q_Relatorio is open with the current parameters. Invalid input ends in ui::abort()
// before that query is touched, so callers put their own work after this call.
void TF_RMapaEntregas::PreparaRelatorio()
{
    const double inicial = edtDataInicial->Date();
    const double final = edtDataFinal->Date();
    if (inicial <= 0 || final <= 0) {
        informa(QStringLiteral("Informar a Data Inicial e Final para emissão do relatório"));
        edtDataInicial->setFocus();
        ui::abort();
    }
    // Equal dates pass, which gives a period of one day.
    if (final < inicial) {
        informa(QStringLiteral("Data Inicial é maior que a Data Final"));
        edtDataFinal->setFocus();
        ui::abort();
    }

    // List 1 is emptied before anything is added, so manifests from an earlier run, or from one
    // that stopped halfway at an unknown number, do not carry over.
    LimpaClausulaIn(1);
    int todos = 1;
    if (!edtRomaneio->toPlainText().trimmed().isEmpty()) {
        todos = 0;
        const QStringList linhas = edtRomaneio->toPlainText().split(u'\n');
        for (const QString& linha : linhas) {
            if (linha.trimmed().isEmpty())
                continue;
            Q_ValidaRomaneio.close();
            Q_ValidaRomaneio.paramByName(QStringLiteral("sequencial_romaneio")).setAsString(linha);
            Q_ValidaRomaneio.paramByName(QStringLiteral("data_inicial")).setAsDate(dataDe(inicial));
            Q_ValidaRomaneio.paramByName(QStringLiteral("data_final")).setAsDate(dataDe(final));
            Q_ValidaRomaneio.open();
            // No row means the number does not exist within the chosen period; the first such line
            // stops the whole run.
            if (Q_ValidaRomaneio.eof()) {
                ui::dialogs().messageBox(ui::MessageKind::Error, {},
                                         QStringLiteral("Romaneio (") + linha + QStringLiteral(") não cadastrado no periodo!"));
                edtRomaneio->setFocus();
                ui::abort();
            }
            // The number put in the list is the one the database returned, not the typed text.
            const int romaneio = int(Q_ValidaRomaneio.fieldByName(QStringLiteral("sequencial_romaneio")).asInteger());
            InsereClausulaIn(1, QVariant(romaneio));
        }
    }

    // The map's rows take a moment on a long period: the database's wait cursor meanwhile.
    ui::CursorGuard espera(ui::Cursor::SqlWait);
    // Closed before the parameters change so that the open below runs the query again with the new
    // values.
    Q_Relatorio.close();
    Q_Relatorio.paramByName(QStringLiteral("CODIGO_EMPRESA")).setValue(cmbEmpresa->KeyValue());
    Q_Relatorio.paramByName(QStringLiteral("DATA_INICIAL")).setAsDate(dataDe(inicial));
    Q_Relatorio.paramByName(QStringLiteral("DATA_FINAL")).setAsDate(dataDe(final));
    Q_Relatorio.paramByName(QStringLiteral("TODOS_ROMANEIOS")).setAsInteger(todos);
    Q_Relatorio.open();
}

void TF_RMapaEntregas::B_VisualizaClick(QObject* Sender)
{
    TF_Print_Form5::B_VisualizaClick(Sender);
    PreparaRelatorio();
    // A period without manifests would print a page of empty fields: say so instead.
    if ((Sender == B_Visualiza || Sender == B_Imprime) && Q_Relatorio.eof()) {
        informa(siLang_F_Print_Form5.string(QStringLiteral("NadaEncontrado")));
        ui::abort();
    }
    // Both buttons share one report object, so the device is set on each run; otherwise a print
    // after a preview would keep the screen as its target.
    if (Sender == B_Visualiza) {
        ppRelatorio.setDeviceType(report::Report::Screen);
        Preview(Sender, &ppRelatorio);
    } else if (Sender == B_Imprime) {
        ppRelatorio.setDeviceType(report::Report::Printer);
        ppRelatorio.setShowPrintDialog(true);
        ppRelatorio.print();
    }
}

void TF_RMapaEntregas::B_ExportarClick(QObject*)
{
    PreparaRelatorio();
    // The field count is read after PreparaRelatorio has opened the query. An empty result is
    // passed on as it is, since the no-rows message belongs to preview and print.
    exportar_relatorio(&Q_Relatorio, &ppRelatorio, Q_Relatorio.fieldCount());
}

void TF_RMapaEntregas::cbOrdemEntregaClick(QObject*)
{
    // Changes only the layout, so the query need not run again for it.
    Relatorio.setSequenciaVisivel(cbOrdemEntrega->isChecked());
}
