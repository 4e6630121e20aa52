/*
 * Builds a white toolbar strip on a window, and the base window that carries one. CriaBarraForm5
 * creates the strip's widgets under the form it is given and returns their pointers; the
 * TF_Global_Form5 constructor copies them into its fields and then adds a separator to the
 * toolbar. The form must have its size before the strip is built, because the starting widths are
 * read from it.
 */
#include "forms/c_global_form5.h"

#include "forms/botao_barra.h"
#include "platform/ui/align.h"
#include "platform/ui/tool_bar.h"

#include <QFrame>
#include <QShowEvent>

namespace {

// A child widget fills its background only with autoFillBackground set, so the white needs both
// the flag and the palette.
QFrame* painelBranco(QWidget* pai, const QString& nome)
{
    auto* painel = new QFrame(pai);
    painel->setObjectName(nome);
    painel->setFrameShape(QFrame::NoFrame);
    painel->setAutoFillBackground(true);
    QPalette branco = painel->palette();
    branco.setColor(QPalette::Window, Qt::white);
    painel->setPalette(branco);
    return painel;
}

} // namespace

TBarraForm5 CriaBarraForm5(QWidget* Form)
{
    TBarraForm5 barra{};
    barra.Panel_ToolBar = painelBranco(Form, QStringLiteral("Panel_ToolBar"));
    barra.Panel_ToolBar->resize(Form->width(), 37);
    ui::setAlign(barra.Panel_ToolBar, ui::Align::Top);

    barra.Bevel_Panel = new QFrame(barra.Panel_ToolBar);
    barra.Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    barra.Bevel_Panel->setFrameShape(QFrame::HLine);
    barra.Bevel_Panel->setFrameShadow(QFrame::Plain);
    QPalette linha = barra.Bevel_Panel->palette();
    linha.setColor(QPalette::WindowText, QColor(128, 128, 128)); // the form's own text may be white
    barra.Bevel_Panel->setPalette(linha);
    barra.Bevel_Panel->resize(Form->width(), 3);
    ui::setAlign(barra.Bevel_Panel, ui::Align::Bottom);

    barra.Panel_TopToolBar = painelBranco(barra.Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    barra.Panel_TopToolBar->resize(Form->width(), 5);
    ui::setAlign(barra.Panel_TopToolBar, ui::Align::Top);

    barra.ToolBar1 = new ui::ToolBar(barra.Panel_ToolBar);
    barra.ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    barra.ToolBar1->setAutoFillBackground(true);
    barra.ToolBar1->setPalette(barra.Panel_TopToolBar->palette());
    barra.ToolBar1->setTopMargin(0);
    barra.ToolBar1->resize(Form->width(), 30);
    ui::setAlign(barra.ToolBar1, ui::Align::Top);
    return barra;
}

TF_Global_Form5::TF_Global_Form5(QWidget* parent) : ui::Form(parent)
{
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setClientSize(398, 210, false);
    setFont(FonteSans(8));
    QPalette paleta = palette();
    paleta.setColor(QPalette::WindowText, Qt::white);
    setPalette(paleta);

    const TBarraForm5 barra = CriaBarraForm5(this);
    Panel_ToolBar = barra.Panel_ToolBar;
    Panel_TopToolBar = barra.Panel_TopToolBar;
    ToolBar1 = barra.ToolBar1;
    Bevel_Panel = barra.Bevel_Panel;

    Panel_Separator_1 = new QFrame;
    Panel_Separator_1->setObjectName(QStringLiteral("Panel_Separator_1"));
    Panel_Separator_1->setFixedSize(1, 26);
    Panel_Separator_1->setAutoFillBackground(true);
    Panel_Separator_1->setPalette(Panel_TopToolBar->palette());
    ToolBar1->add(Panel_Separator_1);
}

TF_Global_Form5::~TF_Global_Form5() = default;

void TF_Global_Form5::showEvent(QShowEvent* event)
{
    // A spontaneous show comes from the window system, for example after a minimised window is
    // restored; centring again then would undo the place the user gave it.
    if (!event->spontaneous())
        CentraNaTela(this);
    ui::Form::showEvent(event);
}

void TF_Global_Form5::setClientSize(int width, int height, bool sizeable)
{
    if (sizeable) {
        // The limits must be lifted before resize, which is clamped to them: after the
        // constructor's fixed 398 x 210, asking for 600 x 400 would otherwise leave the window at
        // 398 x 210.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        resize(width, height);
    } else {
        setFixedSize(width, height);
    }
}
