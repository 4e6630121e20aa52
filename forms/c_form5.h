#pragma once

#include "forms/c_global_form5.h"

#include <QChar>

class QAction;
class QMenu;
class QToolButton;

// A single window on the toolbar frame: the exit button, Esc as its shortcut (through the popup
// menu item Sair1, which clicks B_Sair, so a derived form's own handler on B_Sair runs) and
// Enter moving to the next field.
//
// Handlers are virtual: a derived form overrides one to take its place and calls the base's
// as the inherited handler.
class TF_Single_Form5 : public TF_Global_Form5 {
    Q_OBJECT
public:
    explicit TF_Single_Form5(QWidget* parent = nullptr);
    ~TF_Single_Form5() override;

    QToolButton* B_Sair;
    QMenu* PopupMenu3;
    QAction* Sair1;

    virtual void B_SairClick(QObject* Sender);
    virtual void FormCreate(QObject* Sender);
    virtual void FormKeyPress(QObject* Sender, QChar& Key);
    virtual void Sair1Click(QObject* Sender);
    virtual void FormShow(QObject* Sender);
    virtual void FormDestroy(QObject* Sender);

protected:
    void createEvent() override;
    void destroyEvent() override;
    void showEvent(QShowEvent* event) override;
    bool formKeyDown(QKeyEvent* event) override;
};
