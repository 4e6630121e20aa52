/*
 * Builds the frame of a modal search dialog around one query and runs it, from the caller's SQL to
 * the value of the chosen row. The constructor lays out the tool bar and grid and joins the grid
 * to the query; a derived constructor then adds its panel and calls criaMenus, which also sets
 * what the key handler needs. In abre the SQL is wrapped and opened, the dialog runs, and OK reads
 * the current row. Searches and title clicks rewrite the query's text and open it again. The
 * current row travels both ways between grid and query, and sincronizando_ stops each move from
 * echoing back.
 */
#include "search/c_pesquisabase.h"

#include "platform/data/field.h"
#include "platform/data/query_model.h"
#include "platform/ui/application.h"
#include "platform/ui/binding.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/tool_bar_style.h"

#include <QAbstractProxyModel>
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <stdexcept>

namespace {

const QColor kNavy(0, 0, 128);
// Height of a window manager's title bar, for a window that has none yet.
constexpr int kBarraDeTitulo = 30;

QFrame* painel(QWidget* parent, const QString& nome)
{
    auto* p = new QFrame(parent);
    p->setObjectName(nome);
    return p;
}

} // namespace

TF_PesquisaBase::TF_PesquisaBase(const QString& nome, QWidget* parent) : ui::Form(parent)
{
    setObjectName(nome);
    setWindowTitle(QStringLiteral("Pesquisa "));
    Query.setDatabaseName(QStringLiteral("Data_Base"));
    // A caller's statement may list a whole table: the grid reads what it shows.
    Query.setFetchOnDemand(true);
    DSQ_Query.setObjectName(QStringLiteral("DSQ_Query"));
    DSQ_Query.setQuery(&Query);

    Panel_ToolBar = painel(this, QStringLiteral("Panel_ToolBar"));
    Panel_ToolBar->setFixedHeight(37);
    // A plain child widget shows its parent's background; without the fill, the white Window
    // colour set below would not be painted.
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette branco = Panel_ToolBar->palette();
    branco.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(branco);
    auto* barra = new QVBoxLayout(Panel_ToolBar);
    barra->setContentsMargins(0, 0, 0, 0);
    barra->setSpacing(0);
    Panel_TopToolBar = painel(Panel_ToolBar, QStringLiteral("Panel_TopToolBar"));
    Panel_TopToolBar->setFixedHeight(5);
    ToolBar2 = painel(Panel_ToolBar, QStringLiteral("ToolBar2"));
    auto* botoes = new QHBoxLayout(ToolBar2);
    botoes->setContentsMargins(2, 0, 2, 0);
    botoes->setSpacing(0);
    // The stretch has to be in the layout before the first botaoBarra call: buttons go in just
    // ahead of the last item, so they line up from the left in the order they are created.
    botoes->addStretch();
    Bevel_Panel = painel(Panel_ToolBar, QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    barra->addWidget(Panel_TopToolBar);
    barra->addWidget(ToolBar2, 1);
    barra->addWidget(Bevel_Panel);

    B_OK = botaoBarra(ToolBar2, QStringLiteral("B_OK"), QStringLiteral("&OK"), 65);
    B_Cancela = botaoBarra(ToolBar2, QStringLiteral("B_Cancela"), QStringLiteral("&Cancela"), 65);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setShowGrid(true);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(true);
    DBGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Row height follows the font, plus 4 pixels: a font 16 pixels high gives rows of 20. The
    // fixed mode below keeps the user from dragging rows taller.
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 4);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);

    auto* corpo = new QVBoxLayout(this);
    corpo->setContentsMargins(0, 0, 0, 0);
    corpo->setSpacing(0);
    corpo->addWidget(Panel_ToolBar);
    corpo->addWidget(DBGrid1, 1);

    ui::bind(B_OK, &QToolButton::clicked, this, &TF_PesquisaBase::B_OKClick);
    ui::bind(B_Cancela, &QToolButton::clicked, this, &TF_PesquisaBase::B_CancelaClick);
    // The lambda drops the index that doubleClicked passes, and the call inside is virtual, so a
    // derived dialog can answer a double click in its own way.
    ui::bind(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    ui::bind(&DSQ_Query, &data::DataSource::currentChanged, this, [this] { sincronizaGrade(); });
    modeloConsulta_ = new data::QueryModel(DSQ_Query, this);
    ligaGrade(modeloConsulta_);
}

// Members are destroyed before the widget base class deletes its children, so modeloConsulta_, a
// child of this dialog, outlives both Query and DSQ_Query. The link is cut here, while all three
// still exist.
TF_PesquisaBase::~TF_PesquisaBase()
{
    // The grid's model reads the query: let it go before the query does.
    DSQ_Query.setQuery(nullptr);
}

// The parent must already have a QHBoxLayout that ends in a stretch: the cast below is unchecked,
// and the button is placed relative to that last item.
QToolButton* TF_PesquisaBase::botaoBarra(QWidget* parent, const QString& nome, const QString& caption, int largura)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setText(caption);
    b->setAutoRaise(true);
    // Without a focus policy, a click leaves the focus in the grid or the search text, so the keys
    // go on working from where the user was.
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setFixedWidth(largura);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    ui::ToolBarStyle::apply(b, kNavy);
    auto* layout = static_cast<QHBoxLayout*>(parent->layout());
    layout->insertWidget(layout->count() - 1, b);
    return b;
}

// The radio buttons share one parent, so Qt keeps them exclusive, and checking RadioMaiuscula
// gives the panel a case mode from the start. A dialog that also has B_Localiza must call this
// before criaMenus.
void TF_PesquisaBase::criaPainelPesquisa(QFrame* painel, const QStringList& operadores)
{
    Panel1 = painel;
    ComboBox1 = new QComboBox(painel);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setGeometry(8, 20, 140, 22);
    ComboBox2 = new QComboBox(painel);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    ComboBox2->addItems(operadores);
    ComboBox2->setGeometry(152, 20, 88, 22);
    Word_Search = new QLineEdit(painel);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(244, 20, 170, 22);
    RadioMaiuscula = new QRadioButton(QString::fromUtf8("&Maiúsculas"), painel);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setGeometry(422, 2, 110, 16);
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(QString::fromUtf8("Mi&núsculas"), painel);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioMinuscula->setGeometry(422, 18, 110, 16);
    RadioIdentico = new QRadioButton(QString::fromUtf8("&Idêntico"), painel);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    RadioIdentico->setGeometry(422, 34, 110, 16);
    setTabOrder(ComboBox1, ComboBox2);
    setTabOrder(ComboBox2, Word_Search);
}

void TF_PesquisaBase::criaBotaoLocaliza()
{
    auto* divisor = new QFrame(ToolBar2);
    divisor->setObjectName(QStringLiteral("ToolButton1"));
    divisor->setFrameShape(QFrame::VLine);
    divisor->setFrameShadow(QFrame::Sunken);
    divisor->setFixedWidth(8);
    // Position 2 is just after B_OK and B_Cancela. The layout then holds four items (two buttons,
    // divider, stretch), so botaoBarra puts B_Localiza at position 3, between the divider and the
    // stretch.
    static_cast<QBoxLayout*>(ToolBar2->layout())->insertWidget(2, divisor);
    B_Localiza = botaoBarra(ToolBar2, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"), 75);
    B_Localiza->setToolTip(QStringLiteral("Localiza um registro"));
    B_Localiza->setEnabled(false);
}

void TF_PesquisaBase::Word_SearchChange()
{
    // B_Localiza is null in a dialog that never calls criaBotaoLocaliza. The text is not trimmed,
    // so a single blank already enables the button.
    if (B_Localiza)
        B_Localiza->setEnabled(!Word_Search->text().isEmpty());
}

// With comPainel the search text must have been built. Selecting all of it lets the first key
// typed replace the previous search.
void TF_PesquisaBase::focaInicio(bool comPainel)
{
    if (comPainel) {
        Word_Search->setFocus();
        Word_Search->selectAll();
    } else {
        DBGrid1->setFocus();
    }
}

// A derived constructor has to call this before the dialog takes keys, since formKeyDown reads
// Pesquisar1 on F3. donoMenu2 must not be null; it is also kept to decide what Enter does.
void TF_PesquisaBase::criaMenus(const QString& pesquisar, const QString& localizar, QWidget* donoMenu2)
{
    // The keys are handled by formKeyDown, which knows where the focus is; the menus show them
    // and work while open.
    auto item = [](QMenu* menu, const QString& nome, const QString& caption, const QKeySequence& tecla) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(nome);
        a->setShortcut(tecla);
        // Confines the key to the menu that holds the action. A window-wide shortcut would compete
        // with formKeyDown for F3, Enter and Esc.
        a->setShortcutContext(Qt::WidgetShortcut);
        return a;
    };
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Pesquisar1 = item(PopupMenu1, QStringLiteral("Pesquisar1"), pesquisar, Qt::Key_F3);
    PopupMenu1->addSeparator();
    OK1 = item(PopupMenu1, QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return);
    Cancela1 = item(PopupMenu1, QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName(QStringLiteral("PopupMenu2"));
    Localizar1 = item(PopupMenu2, QStringLiteral("Localizar1"), localizar, Qt::Key_Return);

    ui::bind(Pesquisar1, &QAction::triggered, this, [this] { pesquisa(); });
    ui::bind(OK1, &QAction::triggered, this, &TF_PesquisaBase::B_OKClick);
    ui::bind(Cancela1, &QAction::triggered, this, &TF_PesquisaBase::B_CancelaClick);
    ui::bind(Localizar1, &QAction::triggered, this, [this] { Localizar1Click(); });

    auto menuDe = [](QWidget* w, QMenu* menu) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        // The menu is the context object of the connection, so the lambda that holds its pointer
        // is disconnected when the menu is destroyed.
        QObject::connect(w, &QWidget::customContextMenuRequested, menu,
                         [w, menu](const QPoint& p) { menu->popup(w->mapToGlobal(p)); });
    };
    menuDe(this, PopupMenu1);
    menuDe(DBGrid1, PopupMenu1);
    menuDe(donoMenu2, PopupMenu2);
    donoMenu2_ = donoMenu2;
    // Connected only if both controls exist by now: a dialog that calls criaBotaoLocaliza after
    // criaMenus would keep the button disabled whatever is typed.
    if (Word_Search && B_Localiza)
        ui::bind(Word_Search, &QLineEdit::textChanged, this, &TF_PesquisaBase::Word_SearchChange);
}

// setModel gives the view a new selection model, so currentRowChanged has to be connected after
// it, and again on each call. A null proxy means that grid rows and query rows have the same
// numbers.
void TF_PesquisaBase::ligaGrade(QAbstractItemModel* modelo, QAbstractProxyModel* proxy)
{
    proxy_ = proxy;
    DBGrid1->setModel(modelo);
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] { ajustaColunas(); });
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { gradeMudouDeLinha(atual); });
}

// A query row that the proxy does not show maps to an invalid index, whose row is -1;
// sincronizaGrade then leaves the selection alone.
int TF_PesquisaBase::linhaDaGrade(int linhaConsulta) const
{
    if (!proxy_)
        return linhaConsulta;
    return proxy_->mapFromSource(proxy_->sourceModel()->index(linhaConsulta, 0)).row();
}

// Grid to query. The flag is up while setRecNo runs, so a currentChanged raised by it returns at
// once from sincronizaGrade instead of moving the selection again. A row the query is already on
// needs no move.
void TF_PesquisaBase::gradeMudouDeLinha(const QModelIndex& atual)
{
    if (sincronizando_ || !atual.isValid() || !Query.active())
        return;
    const int linha = proxy_ ? proxy_->mapToSource(atual).row() : atual.row();
    if (linha < 0 || linha == Query.recNo())
        return;
    sincronizando_ = true;
    ui::dispatch([&] { Query.setRecNo(linha); });
    sincronizando_ = false;
}

// Query to grid, the reverse of gradeMudouDeLinha and under the same flag. With the query closed,
// or its row not shown in the grid, linha is -1 and the selection stays as it is.
void TF_PesquisaBase::sincronizaGrade()
{
    if (sincronizando_ || !DBGrid1->model())
        return;
    const int linha = Query.active() ? linhaDaGrade(Query.recNo()) : -1;
    sincronizando_ = true;
    if (linha >= 0) {
        int coluna = 0;
        // Finds the first visible column, since QTableView does not scroll to an index in a hidden
        // one. With columns 0 and 1 hidden out of four, coluna ends at 2; the loop stops at the
        // last column even if that is hidden too.
        while (coluna < DBGrid1->model()->columnCount() - 1 && DBGrid1->isColumnHidden(coluna))
            ++coluna;
        const QModelIndex indice = DBGrid1->model()->index(linha, coluna);
        DBGrid1->selectionModel()->setCurrentIndex(
            indice, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        DBGrid1->scrollTo(indice);
    }
    sincronizando_ = false;
}

void TF_PesquisaBase::B_OKClick()
{
    if (!mostrando_)
        setModalResult(ui::Result::OK);
}

// Unlike B_OKClick, this does not look at mostrando_, so a cancel also counts while FormShow runs.
void TF_PesquisaBase::B_CancelaClick() { setModalResult(ui::Result::Cancel); }

void TF_PesquisaBase::DBGrid1DblClick() { B_OKClick(); }

QString TF_PesquisaBase::Predicado(const QString& operador, const QString& valor) const
{
    return ClausulaPesquisa::Predicado(operador, valor);
}

QVariant TF_PesquisaBase::abre(const QString& sql, const QString& orderField, int resultField,
                               const std::function<void()>& prepara)
{
    // Closes the query on OK, on cancel and on an exception. The return value is worked out before
    // the destructor runs, so valorDaLinhaAtual still reads an open query.
    struct FechaAoSair {
        data::Query& q;
        ~FechaAoSair() { q.close(); }
    } fecha{Query};

    Query.close();
    // The wrap lets a condition be added after the sub-select even if the caller's SQL has a where
    // of its own; conditions and order therefore name its output columns. The SQL must not end in
    // a semicolon, as the closing parenthesis follows it.
    QStringList linhas{QStringLiteral("SELECT * FROM ("), sql, QStringLiteral(")"), ClausulaPesquisa::MarcadorWhere,
                       ClausulaPesquisa::MarcadorOrderBy};
    if (!orderField.trimmed().isEmpty())
        linhas << QStringLiteral("ORDER BY ") + ClausulaPesquisa::Identificador(orderField.trimmed());
    Query.setSql(linhas);
    Query.open();
    // Runs after the open because preencheColunas reads the column names from the query, and
    // before the modal run so that the controls are ready when the dialog appears.
    prepara();
    if (showModal() != ui::Result::OK)
        return {};
    return valorDaLinhaAtual(resultField);
}

void TF_PesquisaBase::preencheColunas(int defaultField, int defaultOperator, bool semRowid)
{
    ComboBox1->clear();
    ComboBox1->addItems(Query.fieldNames());
    int rowid = -1;
    // Without semRowid the loop does not run and rowid stays -1, so nothing is removed below. The
    // comparison ignores case.
    for (int i = 0; semRowid && i < ComboBox1->count(); ++i)
        if (ComboBox1->itemText(i).toUpper() == QLatin1String("ROWID"))
            rowid = i;
    // Defaults count from 1: with four columns, 2 selects index 1, while 0 or 9 gives -1 and
    // leaves nothing selected.
    ComboBox1->setCurrentIndex(defaultField - 1 < ComboBox1->count() ? defaultField - 1 : -1);
    // Removed only after the selection, so that defaultField counts ROWID among the columns. With
    // ROWID, NOME, FONE and a default of 2, NOME is selected at index 1 and stays selected when it
    // moves to index 0.
    if (rowid >= 0)
        ComboBox1->removeItem(rowid);
    ComboBox2->setCurrentIndex(defaultOperator - 1 < ComboBox2->count() ? defaultOperator - 1 : -1);
}

QStringList TF_PesquisaBase::linhasComCondicao() const
{
    ClausulaPesquisa::Caixa caixa = ClausulaPesquisa::Caixa::Identica;
    if (RadioMaiuscula->isChecked())
        caixa = ClausulaPesquisa::Caixa::Maiuscula;
    else if (RadioMinuscula->isChecked())
        caixa = ClausulaPesquisa::Caixa::Minuscula;
    // Works on a copy: the query keeps its text until a caller passes the result to setSql.
    QStringList linhas = Query.sql();
    ClausulaPesquisa::InsereCondicao(
        linhas, ClausulaPesquisa::Condicao(ComboBox1->currentText(), caixa, ComboBox2->currentText(),
                                           Word_Search->text()));
    return linhas;
}

void TF_PesquisaBase::aplicaCondicaoDoPainel()
{
    ui::CursorGuard espera(ui::Cursor::Hourglass);
    Query.setSql(linhasComCondicao());
    Query.open();
}

// With no rows the loop never runs and the result is true; with one row the dialog is confirmed;
// with five the count stops at 2 and the result is false. A closed query counts as nothing found.
bool TF_PesquisaBase::confirmaSeUnica()
{
    if (!Query.active())
        return true;
    // Walking stops at the second row: a large result is not read to its end.
    int linhas = 0;
    for (Query.first(); !Query.eof() && linhas < 2; Query.next())
        ++linhas;
    // The count has moved the query off its first row. It must be back there before B_OKClick,
    // because the returned value comes from the current row.
    Query.first();
    if (linhas > 1)
        return false;
    if (linhas == 1)
        B_OKClick();
    return true;
}

// The section number of the title serves directly as the field index, so four fields accept 0 to
// 3. The order is replaced in the query's present text, which is how a condition from an earlier
// search survives.
void TF_PesquisaBase::ordenaPorTitulo(int coluna)
{
    if (!Query.active() || coluna < 0 || coluna >= Query.fieldCount())
        return;
    ui::CursorGuard espera(ui::Cursor::Hourglass);
    QStringList linhas = Query.sql();
    ClausulaPesquisa::SubstituiOrdem(linhas, Query.field(coluna).name());
    Query.setSql(linhas);
    Query.open();
}

QVariant TF_PesquisaBase::valorDaLinhaAtual(int resultField)
{
    // Checked before the empty-query test, so a wrong position raises even when no row was found.
    // The message counts from 0: position 9 is reported as 8.
    if (resultField < 1 || resultField > Query.fieldCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(resultField - 1) + ")");
    if (Query.recNo() < 0)
        return {};
    return Query.field(resultField - 1).value();
}

bool TF_PesquisaBase::formKeyDown(QKeyEvent* event)
{
    // Ctrl+End in the grid goes to the last row of the query, not of the rows read so far.
    if (event->key() == Qt::Key_End && (event->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier
        && focusWidget() == DBGrid1) {
        // The rows are read first and the key is then reported as not handled, which leaves the
        // move itself to the grid.
        leTodasAsLinhas();
        return false;
    }
    // Shift+Enter or Ctrl+F3 stop here. The Enter of the number pad carries only the keypad flag
    // and goes on.
    if (event->modifiers() & ~(Qt::KeypadModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_F3:
        if (Pesquisar1->isEnabled())
            pesquisa();
        return true;
    case Qt::Key_Escape:
        B_CancelaClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QWidget* foco = focusWidget();
        // isAncestorOf does not count the widget itself, hence the separate equality test for an
        // owner that is the text box. While the owner is hidden, Enter confirms.
        if (donoMenu2_ && donoMenu2_->isVisible() && foco && (foco == donoMenu2_ || donoMenu2_->isAncestorOf(foco)))
            Localizar1Click();
        else
            B_OKClick();
        return true;
    }
    default:
        return false;
    }
}

void TF_PesquisaBase::leTodasAsLinhas()
{
    QAbstractItemModel* modelo = DBGrid1->model();
    while (modelo && modelo->canFetchMore({}))
        modelo->fetchMore({});
}

void TF_PesquisaBase::ajustaColunas()
{
    // Each column as wide as its title and the rows read; the last one takes the room left.
    QHeaderView* titulos = DBGrid1->horizontalHeader();
    // While the last section stretches, the header sets its width, so the stretch is lifted for
    // the measuring. This runs at each model reset, so widths dragged by hand last until the next
    // one.
    titulos->setStretchLastSection(false);
    DBGrid1->resizeColumnsToContents();
    titulos->setStretchLastSection(true);
}

void TF_PesquisaBase::trazParaATela()
{
    // Wholly on the screen it opens on, title bar included: a window partly off the screen
    // hides its buttons or its grid.
    QScreen* tela = screen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    // Before the window has a frame, frameGeometry equals the plain geometry and the difference is
    // 0; the constant then stands in for the title bar.
    const int barra = std::max(frameGeometry().height() - height(), kBarraDeTitulo);
    QRect janela(pos(), QSize(width(), height() + barra));
    if (area.contains(janela))
        return;
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. On an area from 0 to 999, a window 426 wide may start at 574 at most; one 1200
    // wide would give -200, so it is set at 0 and its left edge stays visible.
    const int x = std::clamp(janela.left(), area.left(), std::max(area.left(), area.right() - janela.width() + 1));
    const int y = std::clamp(janela.top(), area.top(), std::max(area.top(), area.bottom() - janela.height() + 1));
    move(x, y);
}

void TF_PesquisaBase::showEvent(QShowEvent* event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; the window then stays where the user left it.
    if (!event->spontaneous())
        trazParaATela();
    ui::Form::showEvent(event);
    mostrando_ = true;
    ui::dispatch([this] { FormShow(); });
    mostrando_ = false;
}

// With the focus in the grid, the next Enter confirms the row instead of searching again, as
// formKeyDown decides by the focus.
void TF_PesquisaBase::Localizar1Click()
{
    if (pesquisa())
        DBGrid1->setFocus();
}
