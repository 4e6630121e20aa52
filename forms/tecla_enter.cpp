/*
 * Decides what Enter does in a form from the kind of control that is active: step along a grid
 * row, leave the key to a text box, or walk Qt's focus chain to the next control that can take the
 * focus.
 */
#include "forms/tecla_enter.h"

#include "platform/data/query_model.h"
#include "platform/ui/form.h"

#include <QPlainTextEdit>
#include <QTableView>
#include <QTextEdit>

namespace {

bool podeReceberFoco(const QWidget* controle, const ui::Form* form)
{
    // A widget with a focus proxy is passed over, because focusing it would focus the proxy
    // instead.
    return controle->window() == form && controle != form && controle->isEnabled()
           && controle->isVisibleTo(form) && (controle->focusPolicy() & Qt::TabFocus)
           && !controle->focusProxy();
}

} // namespace

QChar CaractereDaTecla(int Tecla, Qt::KeyboardModifiers Modificadores, const QString& Texto)
{
    const bool enter = Tecla == Qt::Key_Return || Tecla == Qt::Key_Enter;
    if (enter)
        return (Modificadores & (Qt::ControlModifier | Qt::AltModifier)) ? QChar() : QChar(13);
    return Texto.size() == 1 ? Texto.at(0) : QChar();
}

void ProximoControle(ui::Form* Form)
{
    QWidget* inicio = Form->focusWidget() ? Form->focusWidget() : Form;
    // The focus chain is a ring, so reaching the start again means that no other control
    // qualifies, and the focus stays put.
    for (QWidget* w = inicio->nextInFocusChain(); w && w != inicio; w = w->nextInFocusChain()) {
        if (podeReceberFoco(w, Form)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TeclaEnter(ui::Form* Form, QChar& Key)
{
    if (Key != QChar(13))
        return;
    QWidget* ativo = Form->activeControl();
    if (auto* grade = qobject_cast<QTableView*>(ativo);
        grade && qobject_cast<const data::QueryModel*>(grade->model())) {
        QAbstractItemModel* modelo = grade->model();
        const int colunas = modelo->columnCount();
        const QModelIndex atual = grade->currentIndex();
        const int coluna = atual.isValid() ? atual.column() : 0;
        // The row never changes: with 4 columns, column 3 goes back to 0.
        const int nova = coluna < colunas - 1 ? coluna + 1 : 0;
        const int linha = atual.isValid() ? atual.row() : 0;
        // An empty model has no row 0 to select.
        if (linha < modelo->rowCount())
            grade->setCurrentIndex(modelo->index(linha, nova));
        return;
    }
    if (qobject_cast<QPlainTextEdit*>(ativo) || qobject_cast<QTextEdit*>(ativo))
        return;
    Key = QChar();
    ProximoControle(Form);
}
