/*
 * Draws the toolbar glyphs in code and builds the buttons, dividers and font that give the forms
 * one look. CriaBotaoBarra brings the parts together: it takes its icon from Glifo, which has
 * desenha paint a transparent pixmap, and its font from FonteSans. The widgets belong to the
 * parent they are given, while placing them in the bar and connecting clicks is left to the
 * caller. CentraNaTela stands apart and only moves a window.
 */
#include "forms/botao_barra.h"

#include "platform/report/font.h"
#include "platform/ui/tool_bar_style.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {

const QColor kNavy(0, 0, 128);
// The side of the square glyph in pixels. The coordinates in desenha are written for 16 and do not
// scale with it, so a new size means redrawing the shapes.
constexpr int kLado = 16;

// Each case sets its own brush and starts from the dark outline pen. Pens changed inside a case
// are not restored, since the painter serves a single glyph. The switch has no default, so a new
// TGlifo value stays blank until it gets a case.
void desenha(QPainter& p, TGlifo tipo)
{
    p.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the path, so shapes keep clear of the border: an edge from 1.5 to 14.5
    // covers 0.9 to 15.1 of the 16 pixels.
    const QPen contorno(QColor(40, 40, 40), 1.2);
    p.setPen(contorno);
    switch (tipo) {
    case TGlifo::Sair: // a door with an arrow leaving it
        p.setBrush(QColor(180, 120, 60));
        p.drawRect(QRectF(2.5, 1.5, 7, 13));
        // The pen changes after the door is drawn, so its outline stays dark. The arrow starts at
        // 7, inside the door, whose right edge is at 2.5 + 7 = 9.5.
        p.setPen(QPen(QColor(200, 20, 20), 2));
        p.drawLine(QPointF(7, 8), QPointF(14.5, 8));
        p.drawLine(QPointF(12, 5.5), QPointF(14.5, 8));
        p.drawLine(QPointF(12, 10.5), QPointF(14.5, 8));
        break;
    case TGlifo::Localizar: // a magnifying glass
        p.setBrush(QColor(200, 230, 255));
        p.drawEllipse(QRectF(1.5, 1.5, 9, 9));
        p.setPen(QPen(QColor(60, 60, 60), 2.5));
        // The lens has its centre at (6, 6) and a radius of 4.5, so its rim crosses the diagonal
        // near 9.2; the handle starts just beyond it.
        p.drawLine(QPointF(9.5, 9.5), QPointF(14.5, 14.5));
        break;
    case TGlifo::Detalhes: // a sheet with lines
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 1.5, 11, 13));
        for (double y : {4.5, 7.5, 10.5})
            p.drawLine(QPointF(4.5, y), QPointF(11.5, y));
        break;
    case TGlifo::Imprimir: // a printer with a sheet
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(1.5, 6.5, 13, 5));
        p.setBrush(Qt::white);
        // Drawn after the body so that it covers the body's lower edge: the sheet begins at 10.5
        // and the body ends at 11.5.
        p.drawRect(QRectF(4.5, 10.5, 7, 4));
        break;
    case TGlifo::Grafico: // bars
        p.setBrush(QColor(60, 120, 200));
        // The bars share one base line: 8.5 + 6, 4.5 + 10 and 1.5 + 13 all give 14.5.
        p.drawRect(QRectF(2.5, 8.5, 3, 6));
        p.setBrush(QColor(220, 80, 60));
        p.drawRect(QRectF(6.5, 4.5, 3, 10));
        p.setBrush(QColor(80, 170, 80));
        p.drawRect(QRectF(10.5, 1.5, 3, 13));
        break;
    case TGlifo::Visualizar: // a screen showing a page
        p.setBrush(QColor(210, 230, 250));
        p.drawRect(QRectF(1.5, 1.5, 13, 10));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5.5, 3, 5, 7));
        p.drawLine(QPointF(8, 11.5), QPointF(8, 14.5));
        p.drawLine(QPointF(4.5, 14.5), QPointF(11.5, 14.5));
        break;
    case TGlifo::Exportar: // a sheet with an arrow out of it
        p.setBrush(QColor(120, 190, 120));
        p.drawRect(QRectF(1.5, 3.5, 9, 11));
        p.setPen(QPen(kNavy, 2));
        p.drawLine(QPointF(6, 9), QPointF(14, 9));
        p.drawLine(QPointF(11.5, 6.5), QPointF(14, 9));
        p.drawLine(QPointF(11.5, 11.5), QPointF(14, 9));
        break;
    case TGlifo::Enviar: // an envelope
        p.setBrush(QColor(250, 240, 200));
        p.drawRect(QRectF(1.5, 3.5, 13, 9));
        // Both flap lines end at x = 8, the middle of the envelope's edges at 1.5 and 14.5.
        p.drawLine(QPointF(1.5, 3.5), QPointF(8, 9));
        p.drawLine(QPointF(14.5, 3.5), QPointF(8, 9));
        break;
    case TGlifo::Salvar: { // a diskette
        p.setBrush(QColor(60, 90, 160));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4, 1.5, 8, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4, 9.5, 8, 5));
        break;
    }
    case TGlifo::Pasta: { // a folder
        QPainterPath pasta;
        pasta.moveTo(1.5, 3.5);
        pasta.lineTo(6, 3.5);
        pasta.lineTo(7.5, 5);
        pasta.lineTo(14.5, 5);
        pasta.lineTo(14.5, 13.5);
        pasta.lineTo(1.5, 13.5);
        // Closing the path draws the left edge; without it the fill would have no outline there.
        pasta.closeSubpath();
        p.setBrush(QColor(240, 200, 80));
        p.drawPath(pasta);
        break;
    }
    }
}

} // namespace

QIcon Glifo(TGlifo Tipo)
{
    QPixmap imagem(kLado, kLado);
    // A new pixmap has undefined contents, so it is cleared before the shapes are painted.
    imagem.fill(Qt::transparent);
    {
        // The inner block destroys the painter, which ends the drawing before the icon takes the
        // pixmap.
        QPainter pintor(&imagem);
        desenha(pintor, Tipo);
    }
    // The disabled image comes from the icon engine (greyed), as the second glyph image would.
    return QIcon(imagem);
}

// Pontos is a size in points and must be above 0, as QFont requires.
QFont FonteSans(int Pontos, bool Negrito)
{
    QFont fonte(report::Font::resolveFamily(QStringLiteral("MS Sans Serif")));
    fonte.setPointSize(Pontos);
    fonte.setBold(Negrito);
    return fonte;
}

QToolButton* CriaBotaoBarra(QWidget* Pai, const QString& Nome, const QString& Caption, const QString& Hint,
                            TGlifo Tipo)
{
    auto* botao = new QToolButton(Pai);
    botao->setObjectName(Nome);
    botao->setText(Caption);
    botao->setToolTip(Hint);
    botao->setIcon(Glifo(Tipo));
    // Smaller than the 16 pixels drawn: the icon is scaled down to leave room for the caption
    // within the height of 26.
    botao->setIconSize(QSize(12, 12));
    botao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    botao->setAutoRaise(true);
    // A click leaves the focus in the field being edited, so a handler that needs the field's exit
    // processing must trigger it itself.
    botao->setFocusPolicy(Qt::NoFocus);
    botao->setFixedSize(65, 26);
    botao->setFont(FonteSans(8, true));
    ui::ToolBarStyle::apply(botao, kNavy);
    return botao;
}

QFrame* CriaDivisorBarra(QWidget* Pai, const QString& Nome, int Largura)
{
    auto* divisor = new QFrame(Pai);
    divisor->setObjectName(Nome);
    divisor->setFrameShape(QFrame::VLine);
    divisor->setFrameShadow(QFrame::Sunken);
    // Largura is the whole width taken up, the line and the space around it together.
    divisor->setFixedSize(Largura, 26);
    return divisor;
}

// Works on the window's frame and on the screen area free of taskbars. An 800 x 600 frame on a
// free area of 1920 x 1040 at the origin goes to (560, 220). With no screen at all the window
// stays where it is.
void CentraNaTela(QWidget* Janela)
{
    const QScreen* tela = Janela->screen() ? Janela->screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    QRect area = Janela->frameGeometry();
    area.moveCenter(tela->availableGeometry().center());
    Janela->move(area.topLeft());
}
