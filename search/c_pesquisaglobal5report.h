#pragma once

#include "search/c_pesquisabase.h"
#include "search/pgstyle.h"

#include <QStringList>

#include <memory>

class QCheckBox;
class ModeloSelecao;

// What a caller hands the multi-select dialog before Open. The dialog resets it after every
// use, so each Open starts from these defaults unless the caller sets the fields again.
struct TParametrosPesquisa {
    QString Sql;
    QVariant ResultField = 1;
    QVariant DefaultField = 2;
    QVariant DefaultOperator = 3;
    QString nomeCampoAtivo;
    pgStyle Style = pgWordSearch;
    bool utilizaMultiplasSelecao = false;
};

// The multi-select search for report parameters: the caller's statement (first column SEL in
// multi-select mode, an active flag column last if any) in a grid where the user ticks rows,
// selects, clears or inverts all, and restricts the list to active or inactive records. Open
// returns the picked texts. Ticks live only in the query's memory.
class TF_PesquisaGlobal5Report : public TF_PesquisaBase {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5Report() override;

    TParametrosPesquisa parametrosPesquisa;

    QFrame* Panel3;
    QFrame* Panel4;
    QFrame* Panel5;
    QFrame* pnlAtivo;
    QCheckBox* chkAtivos;
    QCheckBox* chkInativos;
    QFrame* pnlMultiplasSelecao;
    QToolButton* b_SelecionarTodos;
    QToolButton* b_DesmarcarTodos;
    QToolButton* b_InverterSelecao;
    QTableView* cxGrid1;

    // The texts of column ResultField of the picked rows, in query order, or null when the
    // user cancelled. Never raises: a failure resets the parameters and returns what was built.
    std::unique_ptr<QStringList> Open();

    void B_LocalizaClick();
    void chkAtivosClick();
    void chkInativosClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    void cxGrid1DBTableView1DblClick();
    // Rebuilds the query from the caller's statement (no condition) and opens it.
    void ConstroiConsulta();

protected:
    void showEvent(QShowEvent* event) override;
    void FormShow() override;
    bool pesquisa() override;
    void closeEvent(QCloseEvent* event) override;
    void DBGrid1DblClick() override;

private:
    void resetaParametros();
    bool localiza();
    template <typename Regra>
    void marcaTodas(Regra regra);
    std::unique_ptr<QStringList> resultado();
    void ajustaColunas();

    ModeloSelecao* modelo_;
    bool multi_ = false;
    int tag_ = 0;
    QString colunaAtivo_; // the active flag column as the query names it
    int indiceSel_ = -1;
    bool larguraAutomatica_ = true; // three columns or fewer share the grid's width
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
