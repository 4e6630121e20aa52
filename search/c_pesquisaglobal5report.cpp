/*
 * Lets the user tick or pick rows of a caller's statement and returns the texts of one column. The
 * caller fills parametrosPesquisa and calls Open, which opens the bare statement to learn its
 * columns, sets up the grid and combos, and shows the dialog modally. Searches and the active and
 * inactive boxes go through localiza, which rebuilds the SQL, while sorting happens in modelo_,
 * between the query and the grid. Ticks are values of the SEL field in Query, so resultado must
 * read them before Open closes it and resets the parameters.
 */
#include "search/c_pesquisaglobal5report.h"

#include "search/modelo_selecao.h"

#include "platform/data/field.h"
#include "platform/data/query_model.h"
#include "platform/ui/binding.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report = nullptr;

namespace {

// Data columns of the grid besides the active flag: the tick column and nine more.
constexpr int kColunasGrade = 10;

constexpr const char* kFigura = "figura";

QFrame* painel(QWidget* parent, const QString& nome)
{
    auto* p = new QFrame(parent);
    p->setObjectName(nome);
    return p;
}

// The button's figure is the style's `figura`, set when the dialog is first shown: reading the
// style's images at load would cost every start of the host for a dialog it may never open.
QToolButton* botaoSelecao(QWidget* parent, const QString& nome, QStyle::StandardPixmap figura, const QString& dica)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(nome);
    b->setProperty(kFigura, int(figura));
    b->setToolTip(dica);
    b->setText(dica);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    b->setAutoRaise(true);
    // A click leaves the keyboard focus where it was, in the grid or the search text.
    b->setFocusPolicy(Qt::NoFocus);
    parent->layout()->addWidget(b);
    return b;
}

} // namespace

TF_PesquisaGlobal5Report::TF_PesquisaGlobal5Report(QWidget* parent)
    : TF_PesquisaBase(QStringLiteral("F_PesquisaGlobal5Report"), parent)
{
    resize(526, 380);
    Query.setCachedUpdates(true); // ticks stay in memory; nothing is ever written back
    Query.setFetchOnDemand(false); // the grid sorts by itself, over every row
    Query.setAfterOpen([this](data::Query&) { ajustaColunas(); });

    criaBotaoLocaliza();

    // Panel1: the case mode on the right (Panel3); the search above the active filter (Panel4).
    auto* painel1 = painel(this, QStringLiteral("Panel1"));
    painel1->setFixedHeight(57);
    painel1->setFrameShape(QFrame::StyledPanel);
    auto* linha1 = new QHBoxLayout(painel1);
    linha1->setContentsMargins(0, 0, 0, 0);
    linha1->setSpacing(0);
    Panel4 = painel(painel1, QStringLiteral("Panel4"));
    Panel3 = painel(painel1, QStringLiteral("Panel3"));
    Panel3->setFixedWidth(105);
    linha1->addWidget(Panel4, 1);
    linha1->addWidget(Panel3);
    auto* coluna4 = new QVBoxLayout(Panel4);
    coluna4->setContentsMargins(0, 0, 0, 0);
    coluna4->setSpacing(0);
    Panel5 = painel(Panel4, QStringLiteral("Panel5"));
    pnlAtivo = painel(Panel4, QStringLiteral("pnlAtivo"));
    pnlAtivo->setFixedHeight(22);
    coluna4->addWidget(Panel5, 1);
    coluna4->addWidget(pnlAtivo);

    criaPainelPesquisa(Panel5, {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                QStringLiteral(">="), QStringLiteral("<>")});
    Panel1 = painel1;
    ComboBox1->setGeometry(6, 6, 130, 22);
    ComboBox2->setGeometry(140, 6, 88, 22);
    Word_Search->setGeometry(232, 6, 180, 22);
    int y = 3;
    for (QRadioButton* radio : {RadioMaiuscula, RadioMinuscula, RadioIdentico}) {
        // Qt's automatic exclusivity works among siblings, so the three radios move to Panel3
        // together. Their tops are 3, 20 and 37, and the last ends at 53, inside the height of 57.
        radio->setParent(Panel3);
        radio->setGeometry(4, y, 100, 16);
        y += 17;
    }
    chkAtivos = new QCheckBox(QStringLiteral("Ativos"), pnlAtivo);
    chkAtivos->setObjectName(QStringLiteral("chkAtivos"));
    chkAtivos->setGeometry(6, 2, 70, 18);
    // Checked before the signals are bound below, so building the dialog starts no search.
    chkAtivos->setChecked(true);
    chkInativos = new QCheckBox(QStringLiteral("Inativos"), pnlAtivo);
    chkInativos->setObjectName(QStringLiteral("chkInativos"));
    chkInativos->setGeometry(80, 2, 80, 18);

    cxGrid1 = DBGrid1;
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers); // ticks toggle by click
    QPalette cores = cxGrid1->palette();
    cores.setColor(QPalette::Highlight, QColor(10, 36, 106));
    cores.setColor(QPalette::HighlightedText, Qt::white);
    cores.setColor(QPalette::Inactive, QPalette::Highlight, QColor(10, 36, 106));
    cores.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::white);
    cxGrid1->setPalette(cores);
    // The chain is Query, modeloConsulta_, modelo_, grid. Once the user sorts, a grid row and a
    // query row can differ, so code that walks the grid's rows must go through mapToSource.
    modelo_ = new ModeloSelecao(this);
    modelo_->setSourceModel(modeloConsulta_);
    ligaGrade(modelo_, modelo_);
    cxGrid1->setSortingEnabled(true);
    cxGrid1->horizontalHeader()->setSortIndicatorShown(true);
    cxGrid1->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);

    pnlMultiplasSelecao = painel(this, QStringLiteral("pnlMultiplasSelecao"));
    pnlMultiplasSelecao->setFixedHeight(25);
    auto* linhaSel = new QHBoxLayout(pnlMultiplasSelecao);
    linhaSel->setContentsMargins(2, 0, 2, 0);
    b_SelecionarTodos = botaoSelecao(pnlMultiplasSelecao, QStringLiteral("b_SelecionarTodos"),
                                     QStyle::SP_DialogApplyButton, QStringLiteral("Selecionar Todos"));
    b_DesmarcarTodos = botaoSelecao(pnlMultiplasSelecao, QStringLiteral("b_DesmarcarTodos"),
                                    QStyle::SP_DialogResetButton, QStringLiteral("Desmarcar Todos"));
    b_InverterSelecao = botaoSelecao(pnlMultiplasSelecao, QStringLiteral("b_InverterSelecao"),
                                     QStyle::SP_BrowserReload, QString::fromUtf8("Inverter Seleção"));
    linhaSel->addStretch();

    auto* corpo = static_cast<QBoxLayout*>(layout());
    corpo->insertWidget(1, painel1);
    corpo->addWidget(pnlMultiplasSelecao);

    criaMenus(QStringLiteral("&Localizar"), QStringLiteral("Localizar"), Word_Search);

    ui::bind(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::B_LocalizaClick);
    ui::bind(chkAtivos, &QCheckBox::toggled, this, &TF_PesquisaGlobal5Report::chkAtivosClick);
    ui::bind(chkInativos, &QCheckBox::toggled, this, &TF_PesquisaGlobal5Report::chkInativosClick);
    ui::bind(b_SelecionarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_SelecionarTodosClick);
    ui::bind(b_DesmarcarTodos, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_DesmarcarTodosClick);
    ui::bind(b_InverterSelecao, &QToolButton::clicked, this, &TF_PesquisaGlobal5Report::b_InverterSelecaoClick);

    resetaParametros(); // FormCreate
}

TF_PesquisaGlobal5Report::~TF_PesquisaGlobal5Report()
{
    if (F_PesquisaGlobal5Report == this)
        F_PesquisaGlobal5Report = nullptr;
}

void TF_PesquisaGlobal5Report::resetaParametros() { parametrosPesquisa = TParametrosPesquisa(); }

void TF_PesquisaGlobal5Report::closeEvent(QCloseEvent* event)
{
    // FormCloseQuery: any ending but OK forgets the caller's parameters.
    if (modalResult() != ui::Result::OK)
        resetaParametros();
    TF_PesquisaBase::closeEvent(event);
}

void TF_PesquisaGlobal5Report::ConstroiConsulta()
{
    Query.close();
    // The caller's statement becomes the sub-select T, so outer conditions can name its aliases.
    // The markers are lines of their own because ClausulaPesquisa compares whole lines.
    Query.setSql({QStringLiteral("SELECT T.*  FROM ("), parametrosPesquisa.Sql, QStringLiteral(") T "),
                  ClausulaPesquisa::MarcadorWhere, ClausulaPesquisa::MarcadorOrderBy});
    Query.open();
}

// Returns null when the user cancels or when something throws before resultado ends, and an empty
// list when OK finds nothing picked.
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::Open()
{
    std::unique_ptr<QStringList> lista;
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        multi_ = p.utilizaMultiplasSelecao;
        pnlMultiplasSelecao->setVisible(multi_);
        // A plain text test: the word anywhere in the statement, even inside another name, brings
        // up the active panel. Whether such a column exists is settled after the query opens.
        if (p.nomeCampoAtivo.isEmpty() && p.Sql.toUpper().contains(QLatin1String("ATIVO")))
            p.nomeCampoAtivo = QStringLiteral("ATIVO");
        pnlAtivo->setVisible(!p.nomeCampoAtivo.isEmpty());
        // Indexes and sort order from an earlier statement may point at other columns of this one,
        // so they are cleared before it opens.
        modelo_->setColunaSelecao(-1);
        modelo_->setColunaAtivo(-1);
        cxGrid1->sortByColumn(-1, Qt::AscendingOrder);

        ConstroiConsulta();
        B_Localiza->show();
        Panel1->show();
        Pesquisar1->setEnabled(true);

        const QStringList nomes = Query.fieldNames();
        int ativo = -1;
        indiceSel_ = -1;
        for (int i = 0; i < nomes.size(); ++i) {
            if (!p.nomeCampoAtivo.isEmpty() && nomes.at(i).toUpper() == p.nomeCampoAtivo.toUpper())
                ativo = i;
            if (multi_ && nomes.at(i).toUpper() == QLatin1String("SEL"))
                indiceSel_ = i;
        }
        // Keeps the query's own spelling: the match above ignores case, but localiza quotes the
        // name, and a quoted SQL name has to match in case.
        colunaAtivo_ = ativo >= 0 ? nomes.at(ativo) : QString();
        // Counts the grid's data columns: the active flag is left out, and a tick column is added
        // when the mode has none. SEL, nine fields and ATIVO give 11 - 1 + 0 = 10 and pass; ten
        // fields in single mode without a flag give 10 - 0 + 1 = 11 and throw.
        const int dados = int(nomes.size()) - (ativo >= 0 ? 1 : 0) + (multi_ ? 0 : 1);
        if (dados > kColunasGrade)
            throw std::out_of_range("List index out of bounds (" + std::to_string(dados) + ")");
        if (multi_ && indiceSel_ < 0)
            throw std::runtime_error("Field 'SEL' not found");

        ComboBox1->clear();
        ComboBox1->addItems(nomes);
        if (ativo >= 0)
            ComboBox1->removeItem(ativo);
        // Counted while SEL is still in the list, so SEL, CODE, NAME give 3 and the columns
        // stretch.
        const int entradas = ComboBox1->count();
        modelo_->setColunaSelecao(multi_ ? indiceSel_ : -1);
        // isHidden tells whether the panel itself was hidden; isVisible would be false here in any
        // case, as the dialog is not yet on screen.
        modelo_->setColunaAtivo(ativo >= 0 && !pnlAtivo->isHidden() ? ativo : -1);
        larguraAutomatica_ = entradas <= 3;
        // The opening above already ran this through setAfterOpen, but before the columns of this
        // statement were known.
        ajustaColunas();

        // Removed by text, since taking out the active column may have shifted the positions.
        if (indiceSel_ >= 0)
            ComboBox1->removeItem(ComboBox1->findText(nomes.at(indiceSel_), Qt::MatchExactly));
        // The defaults count from 1 over the entries that remain: with SEL, CODE, NAME, ATIVO in
        // multi-select mode the combo holds CODE and NAME, and DefaultField 2 gives index 1, NAME.
        // A number past the end gives -1, no choice.
        ComboBox1->setCurrentIndex(p.DefaultField.toInt() - 1 < ComboBox1->count() ? p.DefaultField.toInt() - 1 : -1);
        ComboBox2->setCurrentIndex(p.DefaultOperator.toInt() - 1 < ComboBox2->count() ? p.DefaultOperator.toInt() - 1
                                                                                      : -1);
        tag_ = 1;

        if (showModal() == ui::Result::OK) {
            lista = resultado();
            resetaParametros();
        }
    } catch (...) {
        // Open never raises: the caller gets what was built so far.
        resetaParametros();
    }
    // Reached after success, cancel and failure alike; an error while closing is dropped so that
    // the list still gets back to the caller.
    try {
        Query.close();
    } catch (...) {
    }
    return lista;
}

// In multi-select mode SEL is expected at index 0, so ResultField 1 is field(1), the first column
// after it; in single mode the same 1 is field(0).
std::unique_ptr<QStringList> TF_PesquisaGlobal5Report::resultado()
{
    auto lista = std::make_unique<QStringList>();
    const int resultField = parametrosPesquisa.ResultField.toInt();
    if (multi_) {
        Query.first();
        // A lone row counts as picked even without its tick.
        if (Query.recordCount() == 1) {
            lista->append(Query.field(resultField).asString());
        } else {
            // Walks the query and not modelo_, so the texts keep query order however the grid is
            // sorted.
            for (Query.first(); !Query.eof(); Query.next())
                if (Query.field(indiceSel_).asInteger() == 1)
                    lista->append(Query.field(resultField).asString());
        }
    } else if (Query.recNo() >= 0) {
        lista->append(Query.field(resultField - 1).asString());
    }
    return lista;
}

void TF_PesquisaGlobal5Report::ajustaColunas()
{
    // Opening resets the grid's columns: hiding and widths are applied after every open.
    for (int i = 0; i < Query.fieldCount(); ++i)
        cxGrid1->setColumnHidden(i, !colunaAtivo_.isEmpty() && Query.field(i).name() == colunaAtivo_);
    QHeaderView* titulos = cxGrid1->horizontalHeader();
    if (larguraAutomatica_) {
        titulos->setSectionResizeMode(QHeaderView::Stretch);
    } else {
        titulos->setSectionResizeMode(QHeaderView::Interactive);
        cxGrid1->resizeColumnsToContents();
    }
    if (multi_ && indiceSel_ >= 0 && indiceSel_ < Query.fieldCount()) {
        // Stretch ignores widths set by code, so the SEL column is taken out of it before its 41
        // pixels can hold.
        if (larguraAutomatica_)
            titulos->setSectionResizeMode(indiceSel_, QHeaderView::Fixed);
        cxGrid1->setColumnWidth(indiceSel_, 41);
    }
    sincronizaGrade();
}

void TF_PesquisaGlobal5Report::showEvent(QShowEvent* event)
{
    if (b_SelecionarTodos->icon().isNull()) {
        for (QToolButton* b : {b_SelecionarTodos, b_DesmarcarTodos, b_InverterSelecao})
            b->setIcon(style()->standardIcon(QStyle::StandardPixmap(b->property(kFigura).toInt())));
        pnlMultiplasSelecao->layout()->activate(); // the wider buttons before the first paint
    }
    TF_PesquisaBase::showEvent(event);
}

void TF_PesquisaGlobal5Report::FormShow()
{
    focaInicio(tag_ == 1);
    chkInativos->setChecked(false);
    chkAtivos->setChecked(true);
    // Called outright because toggled fires only on a change: boxes already at their defaults
    // would start no search.
    localiza();
}

void TF_PesquisaGlobal5Report::chkAtivosClick() { localiza(); }

void TF_PesquisaGlobal5Report::chkInativosClick() { localiza(); }

void TF_PesquisaGlobal5Report::B_LocalizaClick() { localiza(); }

bool TF_PesquisaGlobal5Report::pesquisa() { return localiza(); }

bool TF_PesquisaGlobal5Report::localiza()
{
    const bool filtraAtivo = !pnlAtivo->isHidden();
    if (filtraAtivo && !chkAtivos->isChecked() && !chkInativos->isChecked()) {
        ui::dialogs().messageBox(ui::MessageKind::Information, QString(),
                                 QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"),
                                 ui::Button::OK);
        return false;
    }
    ConstroiConsulta();
    {
        ui::CursorGuard espera(ui::Cursor::Hourglass);
        QStringList linhas = linhasComCondicao();
        // The panel may show for a statement with no such column; then nothing is added. The line
        // starts with AND, so it needs a WHERE in linhas already, and it goes at the very end,
        // which works as long as no ORDER BY stands there; ConstroiConsulta writes none. With
        // Ativos alone it reads AND "ATIVO" = 1.
        if (filtraAtivo && !colunaAtivo_.isEmpty()) {
            const QString coluna = ClausulaPesquisa::Identificador(colunaAtivo_);
            if (chkAtivos->isChecked() && chkInativos->isChecked())
                linhas << QString();
            else
                linhas << QStringLiteral(" AND %1 = %2 ").arg(coluna, chkAtivos->isChecked() ? "1" : "0");
        }
        Query.setSql(linhas);
        Query.open();
    }
    return confirmaSeUnica();
}

// Applies regra to the old tick of each grid row and stores 1 or 0 through the query's edit and
// post. modelo_ does not sort again on changes, so ticking while sorted by SEL neither skips nor
// repeats a row.
template <typename Regra>
void TF_PesquisaGlobal5Report::marcaTodas(Regra regra)
{
    if (!Query.active())
        Query.open();
    if (Query.recordCount() == 0 || indiceSel_ < 0)
        return;
    // The loop moves the current record, so the user's row is remembered here and restored at the
    // end.
    const data::Query::Bookmark lembrada = Query.bookmark();
    for (int linha = 0; linha < modelo_->rowCount(); ++linha) {
        Query.setRecNo(modelo_->mapToSource(modelo_->index(linha, 0)).row());
        Query.edit();
        data::Field& sel = Query.field(indiceSel_);
        sel.setValue(qint64(regra(sel.asInteger()) ? 1 : 0));
        Query.post();
    }
    if (Query.bookmarkValid(lembrada))
        Query.gotoBookmark(lembrada);
}

void TF_PesquisaGlobal5Report::b_SelecionarTodosClick() { marcaTodas([](qint64) { return true; }); }

void TF_PesquisaGlobal5Report::b_DesmarcarTodosClick() { marcaTodas([](qint64) { return false; }); }

void TF_PesquisaGlobal5Report::b_InverterSelecaoClick() { marcaTodas([](qint64 v) { return v == 0; }); }

void TF_PesquisaGlobal5Report::DBGrid1DblClick() { cxGrid1DBTableView1DblClick(); }

void TF_PesquisaGlobal5Report::cxGrid1DBTableView1DblClick()
{
    // resultado returns the ticked rows, so the double-clicked one is ticked before OK; rows
    // ticked earlier are returned with it.
    if (Query.active() && Query.recordCount() > 0 && multi_ && Query.recNo() >= 0) {
        Query.edit();
        Query.field(indiceSel_).setValue(qint64(1));
        Query.post();
    }
    B_OKClick();
}
