#pragma once

// The look shared by the toolbars of the library's forms: flat 65 x 26 buttons with the glyph
// above a navy bold caption, thin dividers, and the glyphs themselves.

#include <QFont>
#include <QIcon>
#include <QString>

class QFrame;
class QToolButton;
class QWidget;

enum class TGlifo { Sair, Localizar, Detalhes, Imprimir, Grafico, Visualizar, Exportar, Enviar, Salvar, Pasta };

// A glyph drawn for what the button does (enabled and disabled images).
QIcon Glifo(TGlifo Tipo);

// The sans font the forms name as MS Sans Serif.
QFont FonteSans(int Pontos, bool Negrito = false);

// A toolbar button: 65 x 26, flat, glyph above the caption, hint shown, no focus.
QToolButton* CriaBotaoBarra(QWidget* Pai, const QString& Nome, const QString& Caption, const QString& Hint,
                            TGlifo Tipo);

// A divider between toolbar buttons.
QFrame* CriaDivisorBarra(QWidget* Pai, const QString& Nome, int Largura = 8);

// Places a window in the middle of its screen.
void CentraNaTela(QWidget* Janela);
