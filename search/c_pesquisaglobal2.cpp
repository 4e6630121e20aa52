/*
 * Offers a search over any SQL the caller passes to Open, with column, operator and text chosen in
 * a panel. Open hands the statement to abre and readies the panel through a callback, between the
 * opening of the query and the modal run. Searches and title clicks both go to the base class,
 * which rewrites the query's text.
 */
#include "search/c_pesquisaglobal2.h"

#include "platform/ui/binding.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

TF_PesquisaGlobal2* F_PesquisaGlobal2 = nullptr;

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget* parent) : TF_PesquisaBase(QStringLiteral("F_PesquisaGlobal2"), parent)
{
    resize(705, 440);
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    setKeyPreview(true);

    auto* painel = new QFrame(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    painel->setFixedHeight(51);
    painel->setFrameShape(QFrame::StyledPanel);
    static_cast<QBoxLayout*>(layout())->insertWidget(1, painel);
    // Has to come before criaMenus, which looks at Word_Search to decide on its connections.
    criaPainelPesquisa(painel, {QStringLiteral("Contendo"), QStringLiteral("Iniciado"), QStringLiteral("Finalizado"),
                                QStringLiteral("="), QStringLiteral("<"), QStringLiteral("<="), QStringLiteral(">"),
                                QStringLiteral(">="), QStringLiteral("<>")});
    B_Pesquisa = new QToolButton(painel);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setGeometry(540, 18, 80, 24);
    criaMenus(QStringLiteral("&Pesquisar"), QStringLiteral("&Localizar"), painel);

    ui::bind(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal2::B_PesquisaClick);
    ui::bind(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TF_PesquisaGlobal2::DBGrid1TitleClick);
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2()
{
    if (F_PesquisaGlobal2 == this)
        F_PesquisaGlobal2 = nullptr;
}

QVariant TF_PesquisaGlobal2::Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                  pgStyle Style)
{
    // Capturing by reference works because abre calls the lambda before it returns. Without the
    // panel the combo boxes are not filled, and disabling Pesquisar1 also turns off F3.
    return abre(SQL, QString(), ResultField, [&] {
        const bool comPainel = Style == pgWordSearch;
        Panel1->setVisible(comPainel);
        Pesquisar1->setEnabled(comPainel);
        if (comPainel)
            preencheColunas(DefaultField, DefaultOperator, false);
    });
}

void TF_PesquisaGlobal2::FormShow()
{
    // isHidden tells whether the panel itself was hidden by Open, whether or not the dialog is on
    // the screen yet.
    if (!Panel1->isHidden() && Word_Search->isEnabled())
        Word_Search->setFocus();
    else
        DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick() { aplicaCondicaoDoPainel(); }

bool TF_PesquisaGlobal2::pesquisa()
{
    aplicaCondicaoDoPainel();
    // Reported as complete whatever was found, so the focus goes on to the grid.
    return true;
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int coluna) { ordenaPorTitulo(coluna); }
