#pragma once

#include "search/c_pesquisabase.h"
#include "search/pgstyle.h"

// The second generation of the global search: as the fifth, but its search never confirms a
// single match by itself, it has no order column and leaves ROWID columns alone. No screen of
// the library opens it; it exists for callers of the host's generation.
class TF_PesquisaGlobal2 : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal2(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal2() override;

    QToolButton* B_Pesquisa;

    // The value of column ResultField (from 1) of the confirmed row of `SQL`, or null.
    // DefaultOperator counts in this generation's list: Contendo, Iniciado, Finalizado, =, <,
    // <=, >, >=, <>.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);

    void B_PesquisaClick();
    void DBGrid1TitleClick(int coluna);

protected:
    void FormShow() override;
    bool pesquisa() override;
};

extern TF_PesquisaGlobal2* F_PesquisaGlobal2;
