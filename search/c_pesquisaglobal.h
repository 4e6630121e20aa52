#pragma once

#include "search/c_pesquisabase.h"

#include <QVariantList>

class QLabel;

// The first generation of the global search: the caller writes the dialog's query itself, with
// a text parameter WordSearch in its condition, and sets ResultField and WordSearch before
// Open. The typed value travels only as that parameter. A title click orders by that column,
// alternating ascending and descending on the same title.
class TF_PesquisaGlobal : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal() override;

    QLabel* Label1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QToolButton* B_Pesquisa;
    QAction* Pesquisar2;

    // 1-based column whose value Open returns.
    int ResultField = 1;
    // Show the search panel.
    bool WordSearch = false;

    // The value of column ResultField of the confirmed row, or null on cancel. Every column of
    // the confirmed row is kept for GetResults.
    QVariant Open();
    // Column `index` (from 1) of the last confirmed row.
    QVariant GetResults(int index) const;

    void B_PesquisaClick();
    void DBGrid1TitleClick(int coluna);
    // Orders the grid's query by `coluna`, keeping its condition and parameters; a text that
    // does not open shows "Erro no filtro!" and the previous text comes back.
    void OrdenaPorColuna(QTableView* grade, int coluna);

protected:
    void FormShow() override;
    bool pesquisa() override;

private:
    void defineParametro();
    QVariantList Results;
};

extern TF_PesquisaGlobal* F_PesquisaGlobal;
