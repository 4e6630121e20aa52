/*
 * Runs a search dialog over a query whose SQL belongs to the caller. Open shows the dialog, and
 * FormShow, run by the base class on showing, fills the text parameter if the panel is in use and
 * opens the query. The button, F3 and Enter in the panel all end in B_PesquisaClick, which changes
 * only the parameter and reopens. A title click instead takes the SQL text apart and rebuilds it
 * with a new order, going back to the old text if the database refuses the new one. On OK the
 * whole row is copied, so it can still be read after the query closes.
 */
#include "search/c_pesquisaglobal.h"

#include "platform/data/database_error.h"
#include "platform/data/param.h"
#include "platform/ui/binding.h"
#include "platform/ui/cursor_guard.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QScreen>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>
#include <vector>

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

namespace {

const QString kParametro = QStringLiteral("WordSearch");

} // namespace

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TF_PesquisaBase(QStringLiteral("F_PesquisaGlobal"), parent)
{
    resize(426, 336);
    // The size has to be set first, since the centring uses half of it.
    if (QScreen* tela = screen())
        move(tela->availableGeometry().center() - rect().center());

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(62);
    Panel1->setFrameShape(QFrame::StyledPanel);
    static_cast<QBoxLayout*>(layout())->insertWidget(1, Panel1);
    Label1 = new QLabel(QStringLiteral("Modo de Pesquisa:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(8, 4, 110, 16);
    RadioButton1 = new QRadioButton(QString::fromUtf8("Conteúdo"), Panel1);
    RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
    RadioButton1->setGeometry(120, 4, 90, 16);
    RadioButton1->setChecked(true);
    RadioButton2 = new QRadioButton(QStringLiteral("Iniciado por"), Panel1);
    RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
    RadioButton2->setGeometry(212, 4, 95, 16);
    RadioButton3 = new QRadioButton(QStringLiteral("Finalizado por"), Panel1);
    RadioButton3->setObjectName(QStringLiteral("RadioButton3"));
    RadioButton3->setGeometry(310, 4, 110, 16);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    Word_Search->setGeometry(8, 28, 310, 24);
    B_Pesquisa = new QToolButton(Panel1);
    B_Pesquisa->setObjectName(QStringLiteral("B_Pesquisa"));
    B_Pesquisa->setText(QStringLiteral("&Pesquisar"));
    B_Pesquisa->setGeometry(324, 28, 90, 24);

    // Panel1 owns the second menu, so Enter anywhere inside the panel searches, not just in the
    // text box.
    criaMenus(QStringLiteral("&Pesquisar"), QStringLiteral("&Localizar"), Panel1);
    // Another name for the same action, not a second one: enabling or renaming either changes
    // both.
    Pesquisar2 = Localizar1;
    Pesquisar2->setObjectName(QStringLiteral("Pesquisar2"));

    ui::bind(B_Pesquisa, &QToolButton::clicked, this, &TF_PesquisaGlobal::B_PesquisaClick);
    ui::bind(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, &TF_PesquisaGlobal::DBGrid1TitleClick);
}

TF_PesquisaGlobal::~TF_PesquisaGlobal()
{
    // Another instance may hold the global pointer, so it is cleared only by the one it points to.
    if (F_PesquisaGlobal == this)
        F_PesquisaGlobal = nullptr;
}

QVariant TF_PesquisaGlobal::Open()
{
    struct FechaAoSair {
        data::Query& q;
        ~FechaAoSair() { q.close(); }
    } fecha{Query};

    if (showModal() != ui::Result::OK)
        return {};
    // Read before Results is replaced: a ResultField outside the columns raises here and leaves
    // the row kept from the previous OK. A cancel leaves that row too.
    const QVariant valor = valorDaLinhaAtual(ResultField);
    QVariantList linha;
    for (int i = 0; i < Query.fieldCount(); ++i)
        linha << Query.field(i).value();
    Results = linha;
    return valor;
}

// Index 3 reads position 2 of the list. Until a first OK the list is empty, so any index raises.
QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    if (index < 1 || index > Results.size())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index - 1) + ")");
    return Results.at(index - 1);
}

void TF_PesquisaGlobal::FormShow()
{
    Pesquisar1->setEnabled(WordSearch);
    // Cleared before defineParametro, so that a dialog shown again does not start with the
    // previous search. The chosen radio button is kept.
    Word_Search->clear();
    Panel1->setVisible(WordSearch);
    if (WordSearch) {
        Word_Search->setFocus();
        defineParametro();
    } else {
        DBGrid1->setFocus();
    }
    // Reopened on each showing, so the rows are read afresh with the parameter just set.
    Query.close();
    Query.open();
}

void TF_PesquisaGlobal::defineParametro()
{
    const QString texto = ClausulaPesquisa::Apara(ClausulaPesquisa::MaiusculasAZ(Word_Search->text()));
    // For a prepared text ANA the pattern is %ANA% for RadioButton1, ANA% for RadioButton2 and
    // %ANA otherwise.
    QString padrao;
    if (RadioButton1->isChecked())
        padrao = u'%' + texto + u'%';
    else if (RadioButton2->isChecked())
        padrao = texto + u'%';
    else
        padrao = u'%' + texto;
    Query.paramByName(kParametro).setAsString(padrao);
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    defineParametro();
    Query.close();
    Query.open();
}

bool TF_PesquisaGlobal::pesquisa()
{
    B_PesquisaClick();
    // The search never ends early here, so Localizar1Click moves on to the grid.
    return true;
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int coluna) { OrdenaPorColuna(DBGrid1, coluna); }

void TF_PesquisaGlobal::OrdenaPorColuna(QTableView* grade, int coluna)
{
    ui::CursorGuard espera(ui::Cursor::Hourglass);
    if (grade != DBGrid1 || !Query.active() || coluna < 0 || coluna >= Query.fieldCount())
        return;

    const QStringList anterior = Query.sql();
    // The values are copied before the text changes and put back by name after each setSql; a
    // parameter that the new text lacks is skipped.
    const std::vector<data::Param> parametros = Query.params();
    QString texto;
    // The line break added to each line also ends the whole text, which is why the cuts below that
    // run to the end leave out two more characters.
    for (const QString& linha : anterior)
        texto += linha + QStringLiteral("\r\n");
    const QString minusculo = texto.toLower();
    const qsizetype w = minusculo.indexOf(QLatin1String("where")) + 1;  // 1-based, 0 = absent
    const qsizetype o = minusculo.indexOf(QLatin1String("order by")) + 1;
    const qsizetype n = texto.size();

    // Positions below are 1-based, as the split was designed: mid(p - 1, ...).
    QString cabeca = w > 0 ? texto.left(w - 1) : (o > 0 ? texto.left(o - 1) : texto);
    // For "select * from T where A = 1 order by B", w is 17, o is 29 and n is 40 with the line
    // break. The condition is 6 characters from offset 22, "A = 1 ", trimmed later; the order is 1
    // character from offset 37, "B".
    QString condicao;
    if (w > 0 && o > 0)
        condicao = texto.mid(w + 5, std::max<qsizetype>(0, o - w - 6));
    else if (w > 0)
        condicao = texto.mid(w + 5, std::max<qsizetype>(0, n - w - 7));
    const QString ordem = o > 0 ? texto.mid(o + 8, std::max<qsizetype>(0, n - o - 10)) : QString();

    QString novo = cabeca;
    if (!condicao.isEmpty())
        novo += QStringLiteral(" where ") + condicao.trimmed();
    const QString campo = ClausulaPesquisa::Identificador(Query.field(coluna).name());
    const QString asc = QStringLiteral(" ASC /* ORDER ASC */");
    // The comment written after ASC marks an order made here. If the text already has it for this
    // column, the click turns to DESC; the next click no longer finds it and goes back to ASC.
    const QString direcao =
        texto.contains(QStringLiteral(" order by ") + campo + asc) ? QStringLiteral(" DESC /* ORDER DESC */") : asc;
    if (ordem != campo)
        novo += QStringLiteral(" order by ") + campo + direcao;

    auto devolveParametros = [&] {
        for (const data::Param& p : parametros)
            if (data::Param* atual = Query.findParam(p.name()))
                atual->assignValue(p);
    };
    try {
        Query.setSql({novo});
        devolveParametros();
        Query.close();
        Query.open();
    } catch (const data::DatabaseError&) {
        // The message comes before the old text is restored. An error in this second open is not
        // caught here and goes to the caller.
        ui::dialogs().messageBox(ui::MessageKind::Error, QString(), QStringLiteral("Erro no filtro!"), ui::Button::OK);
        Query.setSql(anterior);
        devolveParametros();
        Query.close();
        Query.open();
    }
}
