#include "forms/u_relatorioexportar.h"

#include "forms/botao_barra.h"
#include "forms/c_print_form5.h"
#include "platform/ui/application.h"
#include "platform/ui/click_handler.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

TF_RelatorioExportar* F_RelatorioExportar = nullptr;

namespace {

QLabel* rotulo(QWidget* pai, const QString& nome, const QString& texto, int esquerda, int topo)
{
    auto* label = new QLabel(texto, pai);
    label->setObjectName(nome);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->adjustSize();
    label->move(esquerda, topo);
    return label;
}

// A PDF file's name ends in ".pdf": appended only when the name does not already end so.
QString comExtensaoPdf(const QString& caminho)
{
    if (caminho.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return caminho;
    return caminho + QStringLiteral(".pdf");
}

} // namespace

TF_RelatorioExportar::TF_RelatorioExportar(QWidget* parent) : TF_Consult_Form5(parent)
{
    setObjectName(QStringLiteral("F_RelatorioExportar"));
    setWindowTitle(QStringLiteral("Exportar"));
    resize(489, 168);

    B_Localiza->setText(QStringLiteral("&Salvar"));
    B_Localiza->setToolTip(QStringLiteral("Salvar"));
    B_Localiza->setIcon(Glifo(TGlifo::Salvar));
    b_detalhe->hide();
    b_imprime->hide();
    b_grafico->hide();

    Label1 = rotulo(this, QStringLiteral("Label1"), QStringLiteral("Formato"), 24, 78);
    cxComboFormaExportar = new QComboBox(this);
    cxComboFormaExportar->setObjectName(QStringLiteral("cxComboFormaExportar"));
    cxComboFormaExportar->setEditable(true);
    cxComboFormaExportar->setInsertPolicy(QComboBox::NoInsert);
    cxComboFormaExportar->addItems({QStringLiteral("Excel"), QStringLiteral("PDF")});
    cxComboFormaExportar->setGeometry(75, 74, 219, 21);

    Label11 = rotulo(this, QStringLiteral("Label11"), QStringLiteral("Caminho"), 23, 108);
    caminho = new QLineEdit(this);
    caminho->setObjectName(QStringLiteral("caminho"));
    caminho->setGeometry(75, 104, 331, 21);

    b_arquivo = new QToolButton(this);
    b_arquivo->setObjectName(QStringLiteral("b_arquivo"));
    b_arquivo->setGeometry(412, 103, 20, 22);
    b_arquivo->setAutoRaise(true);
    b_arquivo->setFocusPolicy(Qt::NoFocus);
    b_arquivo->setIcon(Glifo(TGlifo::Pasta));
    b_arquivo->setToolTip(QStringLiteral("Escolher o arquivo"));

    setTabOrder(cxComboFormaExportar, caminho);
    SaveDialog1.DefaultExt = QStringLiteral("xlsx");

    ui::setOnClick(b_arquivo, [this](QObject* sender) { b_arquivoClick(sender); });
}

TF_RelatorioExportar::~TF_RelatorioExportar()
{
    if (F_RelatorioExportar == this)
        F_RelatorioExportar = nullptr;
    // Freed directly (no destroy event): the hidden form still goes with the window.
    delete printForm_.data();
}

void TF_RelatorioExportar::FormCreate(QObject* Sender)
{
    TF_Consult_Form5::FormCreate(Sender);
    ui::Application* application = ui::Application::instance();
    printForm_ = application ? application->create<TF_Print_Form5>() : new TF_Print_Form5;
    printForm_->runCreate();
    F_Print_Form5 = printForm_;
}

void TF_RelatorioExportar::FormShow(QObject* Sender)
{
    TF_Consult_Form5::FormShow(Sender);
    cxComboFormaExportar->setCurrentIndex(0);
    cxComboFormaExportar->setEditText(cxComboFormaExportar->itemText(0));
}

void TF_RelatorioExportar::FormDestroy(QObject* Sender)
{
    TF_Consult_Form5::FormDestroy(Sender);
    if (ui::Application* application = ui::Application::instance(); application && printForm_)
        application->destroy(printForm_);
    delete printForm_.data();
}

void TF_RelatorioExportar::b_arquivoClick(QObject*)
{
    // Default options: an existing file is taken without a question; the export itself asks
    // where it must (a PDF) and writes beside the file until it is whole.
    QString arquivo = ui::dialogs().saveFileName(QString(), QString(), QString(), false);
    if (arquivo.isEmpty())
        return;
    // As the save dialog does with its default extension: a name without one gets it.
    if (QFileInfo(arquivo).suffix().isEmpty() && !SaveDialog1.DefaultExt.isEmpty())
        arquivo += u'.' + SaveDialog1.DefaultExt;
    caminho->setText(arquivo);
}

void TF_RelatorioExportar::B_LocalizaClick(QObject* Sender)
{
    TF_Consult_Form5::B_LocalizaClick(Sender);
    if (caminho->text().isEmpty()) {
        ui::dialogs().messageBox(ui::MessageKind::Information, {},
                                 QString::fromUtf8("Não foi informado o caminho para salvar o arquivo. Por favor, verifique!"));
        caminho->setFocus();
        return;
    }
    // The item the combo's text names; a text that names none is not the first item.
    const int formato = cxComboFormaExportar->findText(cxComboFormaExportar->currentText(), Qt::MatchFixedString);
    if (formato != 0)
        printForm_->exportar_pdf(ppRelatorio, comExtensaoPdf(caminho->text()));
    else
        printForm_->exportar_excel2(Q_Registro, caminho->text());
}
