/*
 * Runs a list search over a SELECT statement given by the caller and returns one value of the row
 * the user confirms. Open hands the statement to abre of the base class, with a lambda that sets
 * the dialog up for the style. The button and pesquisa share localiza, title clicks go to
 * ordenaPorTitulo, and QueryAfterOpen adjusts the grid after an opening.
 */
#include "search/c_pesquisaglobal5.h"

#include "platform/ui/binding.h"

#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : TF_PesquisaBase(QStringLiteral("F_PesquisaGlobal5"), parent)
{
    resize(540, 438);

    criaBotaoLocaliza();

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFixedHeight(54);
    painel->setFrameShape(QFrame::StyledPanel);
    static_cast<QBoxLayout*>(layout())->insertWidget(1, painel);
    criaPainelPesquisa(painel, {QStringLiteral("Iniciado"), QStringLiteral("Finalizado"), QStringLiteral("Contendo"),
                                QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                QStringLiteral(">="), QStringLiteral("<>")});
    criaMenus(QStringLiteral("&Localizar"), QStringLiteral("Localizar"), Word_Search);

    Query.setAfterOpen([this](data::Query&) { QueryAfterOpen(); });
    ui::bind(B_Localiza, &QToolButton::clicked, this, &TF_PesquisaGlobal5::B_LocalizaClick);
    ui::bind(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TF_PesquisaGlobal5::DBGrid1TitleClick);
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5()
{
    if (F_PesquisaGlobal5 == this)
        F_PesquisaGlobal5 = nullptr;
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style, const QString& OrderField)
{
    // The lambda captures by reference, so it is valid only while this call runs. A style other
    // than pgWordSearch gives the bare list: no panel, Pesquisar1 disabled and tag_ 0.
    return abre(SQL, OrderField, ResultField, [&] {
        const bool comPainel = Style == pgWordSearch;
        B_Localiza->setVisible(comPainel);
        Panel1->setVisible(comPainel);
        Pesquisar1->setEnabled(comPainel);
        tag_ = comPainel ? 1 : 0;
        if (comPainel)
            preencheColunas(DefaultField, DefaultOperator, true);
    });
}

void TF_PesquisaGlobal5::QueryAfterOpen()
{
    // Sets both states, so a column hidden for an earlier statement shows again: for ROWID, CODE
    // column 0 is hidden and column 1 shown.
    for (int i = 0; i < Query.fieldCount(); ++i)
        DBGrid1->setColumnHidden(i, Query.field(i).name().toUpper() == QLatin1String("ROWID"));
    sincronizaGrade();
}

void TF_PesquisaGlobal5::FormShow() { focaInicio(tag_ == 1); }

void TF_PesquisaGlobal5::B_LocalizaClick() { localiza(); }

bool TF_PesquisaGlobal5::pesquisa() { return localiza(); }

bool TF_PesquisaGlobal5::localiza()
{
    // The condition goes first, because confirmaSeUnica has to judge the new list and not the one
    // before it.
    aplicaCondicaoDoPainel();
    return confirmaSeUnica();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int coluna) { ordenaPorTitulo(coluna); }
