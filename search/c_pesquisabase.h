#pragma once

#include "search/clausula_pesquisa.h"

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/ui/form.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

class QAbstractItemModel;
class QAbstractProxyModel;
class QAction;
class QComboBox;
#include <QFrame>
class QLineEdit;
class QMenu;
class QModelIndex;
class QRadioButton;
class QTableView;
class QToolButton;

namespace data {
class QueryModel;
}

// What the library's search dialogs share: the tool bar with OK and Cancela, the read-only grid
// over the dialog's query (kept on the query's current row both ways), the two context menus
// and their keys, and, for the generations that have it, the search panel with its column,
// operator, value and case mode, which writes its condition into the query's text.
class TF_PesquisaBase : public ui::Form {
    Q_OBJECT
public:
    ~TF_PesquisaBase() override;

    data::Query Query;
    data::DataSource DSQ_Query;

    QFrame* Panel_ToolBar;
    QFrame* Panel_TopToolBar;
    QFrame* Bevel_Panel;
    QFrame* ToolBar2;
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QTableView* DBGrid1;

    QMenu* PopupMenu1;
    QAction* Pesquisar1;
    QAction* OK1;
    QAction* Cancela1;
    QMenu* PopupMenu2;
    QAction* Localizar1;

    // The search panel's controls; null in the first generation, which has its own.
    QToolButton* B_Localiza = nullptr;
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

    void B_OKClick();
    void B_CancelaClick();
    // B_Localiza is enabled exactly when there is a text to search.
    void Word_SearchChange();
    virtual void DBGrid1DblClick();

    QString Predicado(const QString& operador, const QString& valor) const;

protected:
    TF_PesquisaBase(const QString& nome, QWidget* parent);

    // Flat, bold navy tool bar button.
    QToolButton* botaoBarra(QWidget* parent, const QString& nome, const QString& caption, int largura);
    // Builds the search panel's combo boxes, text box and case radio buttons inside `painel`.
    void criaPainelPesquisa(QFrame* painel, const QStringList& operadores);
    // A divider and B_Localiza "&Localizar" (disabled until there is a text) in the tool bar.
    void criaBotaoLocaliza();
    // PopupMenu1 (form and grid: search F3, OK Enter, Cancela Esc) and PopupMenu2 (Enter in
    // the search panel: search, then the grid), with the captions of the generation; PopupMenu2
    // is the context menu of `donoMenu2`.
    void criaMenus(const QString& pesquisar, const QString& localizar, QWidget* donoMenu2);
    // FormShow of the generations with a style tag: the search text selected, or the grid.
    void focaInicio(bool comPainel);
    // Grid over `modelo`; with `proxy` the grid shows the query's rows through it.
    void ligaGrade(QAbstractItemModel* modelo, QAbstractProxyModel* proxy = nullptr);

    // Open of generations 2 and 5: the caller's statement wrapped as a sub-select between the
    // markers (ordered by `orderField` when given) and opened; `prepara` readies the controls;
    // then the modal run, and the value of column `resultField` on OK. The query is closed on
    // the way out, also when something fails.
    QVariant abre(const QString& sql, const QString& orderField, int resultField,
                  const std::function<void()>& prepara);
    // Fills ComboBox1 with the query's columns and selects the defaults (from 1); with
    // `semRowid` the last ROWID entry is removed after selecting.
    void preencheColunas(int defaultField, int defaultOperator, bool semRowid);

    // The query's lines with the panel's condition (column, case mode, operator, value) written
    // after the where marker in place of any earlier one.
    QStringList linhasComCondicao() const;
    // The search of generations 2 and 5: those lines, the query reopened, the hourglass
    // cursor meanwhile.
    void aplicaCondicaoDoPainel();
    // After a search that picks a single match: exactly one row confirms it; several leave the
    // first row current and return false; none returns true.
    bool confirmaSeUnica();
    // A title click of generations 2 and 5: ascending order on that column, the condition kept.
    void ordenaPorTitulo(int coluna);
    // The value of the 1-based column of the current row; null on an empty query. A position
    // outside the columns raises the platform's list index error.
    QVariant valorDaLinhaAtual(int resultField);
    void sincronizaGrade();

    // Keys: F3 runs the search, Esc cancels, Enter inside the owner of PopupMenu2 (the search
    // text or the whole search panel, by generation) runs Localizar1 and elsewhere confirms.
    bool formKeyDown(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    virtual void FormShow() {}
    // The generation's search; false when it ended early (several rows found by a search that
    // picks a single match), which leaves the focus where it is.
    virtual bool pesquisa() = 0;
    virtual void Localizar1Click();

    data::QueryModel* modeloConsulta_ = nullptr;

private:
    // Every row of the query into the grid (fetch on demand reads them as they are asked for).
    void leTodasAsLinhas();
    void ajustaColunas();
    void trazParaATela();
    int linhaDaGrade(int linhaConsulta) const;
    void gradeMudouDeLinha(const QModelIndex& atual);

    QAbstractProxyModel* proxy_ = nullptr;
    QWidget* donoMenu2_ = nullptr;
    bool sincronizando_ = false;
    // While FormShow runs the modal run has not begun: a confirmation then closes nothing.
    bool mostrando_ = false;
};
