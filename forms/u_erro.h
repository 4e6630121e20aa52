#pragma once

#include "platform/ui/form.h"

#include <QString>

#include <exception>

class QLabel;
class QMenu;
class QAction;
class QPlainTextEdit;
class QToolButton;

// The library's exception dialog: a borderless window that shows the text the database's error
// function gives for an error, keeping the raw message as technical information the user can
// copy. One instance, F_Erro, is created when the library loads and reused for every error.
class TF_Erro : public ui::Form {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    QLabel* Image1;
    QLabel* Image2;
    QPlainTextEdit* Memo1;
    QToolButton* SpeedButton1;
    QMenu* PopupMenu1;
    QAction* Copiarinformaestcnicas1;
    QAction* Fechar1;

    // The raw message of the last error shown.
    QString sMensagemTecnica;

    // The exception hook: shows the database's text for E's message in this dialog, or runs the
    // accounting path when the message holds "CTB_ONLINE" (a failure of that path is then shown
    // here, so it is never lost).
    void Translate(QObject* Sender, const std::exception& E);

    // The ordinary path: the database's text for `mensagem` in this dialog, shown modally.
    void MostraMensagem(const QString& mensagem);

    void SpeedButton1Click();
    void Copiarinformaestcnicas1Click();

protected:
    // The popup menu's shortcut: Enter on the message closes the dialog.
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
};

extern TF_Erro* F_Erro;
