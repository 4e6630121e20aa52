#pragma once

#include "search/c_pesquisabase.h"
#include "search/pgstyle.h"

// The fifth generation of the global search, the one the library's screens open: the caller
// passes a SELECT statement, the user narrows it by column, operator and case mode, sorts by
// clicking titles, and confirms a row; a search that finds exactly one row confirms it at once.
// Columns named ROWID are hidden and cannot be searched.
class TF_PesquisaGlobal5 : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows `SQL` (wrapped as a sub-select, so searches and orderings use its column aliases)
    // and returns column ResultField (from 1) of the row the user confirmed, or null when the
    // user cancelled or confirmed an empty list. DefaultField (from 1, counting a ROWID column)
    // and DefaultOperator (from 1: Iniciado, Finalizado, Contendo, =, <, <=, >, >=, <>) preset
    // the search panel; OrderField, when not empty, is the alias ordered by at first.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                  const QString& OrderField = {});

    void B_LocalizaClick();
    void DBGrid1TitleClick(int coluna);
    void QueryAfterOpen();

protected:
    void FormShow() override;
    bool pesquisa() override;

private:
    // The style of the current Open: 1 with the search panel, 0 for the list only.
    int tag_ = 0;
    bool localiza();
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;
