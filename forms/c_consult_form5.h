#pragma once

#include "forms/c_form5.h"

#include "platform/ui/dialogs.h"

class QTableView;

// A consultation window: locate, details, print and chart buttons, and sorting a data grid by
// the clicked column title.
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QFrame* ToolButton1;
    QToolButton* b_detalhe;
    QToolButton* b_grafico;
    QToolButton* b_imprime;
    ui::PrintOptions PrintDialog1;
    QToolButton* B_Localiza;

    // Re-sorts the query behind `Grid` (a QTableView over data::QueryModel) by the field of the
    // clicked `Column`: the query's last order marker (not on its first line) and what follows
    // it give way to "/* Clausula ORDER BY */" and ORDER BY the quoted field name; a query
    // without one gets the where marker first. The query reopens; on failure it stays closed
    // with the new text and the error goes on. The hourglass shows meanwhile.
    virtual void CliqueTitulo(QTableView* Grid, int Column);
    // Moves the focus off the active control, so its exit processing runs.
    virtual void B_LocalizaClick(QObject* Sender);
};
