/*
 * Adds the consultation buttons to the single window's toolbar and re-sorts a grid by rewriting
 * the SQL behind it. CliqueTitulo goes from the grid through its model and data source to the
 * query, edits the query's lines and opens it again. Marker lines in the SQL show where an earlier
 * sort begins, so a new one replaces it. Of the buttons created here, B_Localiza alone gets a
 * click handler.
 */
#include "forms/c_consult_form5.h"
#include "platform/data/dialect/sql_quote.h"

#include "forms/botao_barra.h"
#include "platform/data/data_source.h"
#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/data/query_model.h"
#include "platform/ui/click_handler.h"
#include "platform/ui/tool_bar.h"

#include <QTableView>
#include <QToolButton>

namespace {

// The markers are SQL comments: the database ignores them, while CliqueTitulo can find them again
// in the query's lines.
const QString kMarcadorWhere = QStringLiteral("/* Clausula WHERE */");
const QString kMarcadorOrderBy = QStringLiteral("/* Clausula ORDER BY */");

// The default cursor comes back however the sort ends.
struct CursorAmpulheta {
    CursorAmpulheta() { ui::dialogs().setCursor(ui::Cursor::Hourglass); }
    ~CursorAmpulheta() { ui::dialogs().setCursor(ui::Cursor::Default); }
    // A copy would restore the default cursor when it is destroyed, before the sort has ended.
    CursorAmpulheta(const CursorAmpulheta&) = delete;
    CursorAmpulheta& operator=(const CursorAmpulheta&) = delete;
};

// Any link in the chain may be missing: no grid, a model that is not a QueryModel, no source or no
// query. All of them raise the same error, so the caller gets a usable reference.
data::Query& consultaDaGrade(QTableView* grade)
{
    const auto* modelo = grade ? qobject_cast<const data::QueryModel*>(grade->model()) : nullptr;
    data::DataSource* fonte = modelo ? modelo->source() : nullptr;
    if (!fonte || !fonte->query())
        throw data::DatabaseError(QStringLiteral("A grade não está ligada a uma consulta"));
    return *fonte->query();
}

} // namespace

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent)
{
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    // The base window's flags leave the maximize button out; this adds it and keeps the others.
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    ToolButton1 = CriaDivisorBarra(ToolBar1, QStringLiteral("ToolButton1"));
    B_Localiza = CriaBotaoBarra(ToolBar1, QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                QStringLiteral("Localiza um registro"), TGlifo::Localizar);
    b_detalhe = CriaBotaoBarra(ToolBar1, QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                               QStringLiteral("Exibir detalhes do item selecionado"), TGlifo::Detalhes);
    b_imprime = CriaBotaoBarra(ToolBar1, QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                               QStringLiteral("Imprimir os dados da consulta"), TGlifo::Imprimir);
    b_grafico = CriaBotaoBarra(ToolBar1, QStringLiteral("b_grafico"), QString::fromUtf8("&Gráfico"),
                               QString::fromUtf8("Exibir o gráfico da consulta"), TGlifo::Grafico);
    // The chart button starts hidden, so a window that has a chart must show it.
    b_grafico->hide();
    for (QWidget* controle : {static_cast<QWidget*>(ToolButton1), static_cast<QWidget*>(B_Localiza),
                              static_cast<QWidget*>(b_detalhe), static_cast<QWidget*>(b_imprime),
                              static_cast<QWidget*>(b_grafico)})
        ToolBar1->add(controle);

    // The call goes through the virtual method, so a derived window's override runs on the click.
    ui::setOnClick(B_Localiza, [this](QObject* sender) { B_LocalizaClick(sender); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

void TF_Consult_Form5::CliqueTitulo(QTableView* Grid, int Column)
{
    CursorAmpulheta ampulheta;
    data::Query& consulta = consultaDaGrade(Grid);
    // The name is taken before the text changes, while Column still refers to the fields of the
    // current query.
    const QString campo = consulta.field(Column).name();
    QStringList linhas = consulta.sql();
    qsizetype marcador = -1;
    for (qsizetype i = linhas.size() - 1; i >= 1; --i)
        if (linhas.at(i).contains(kMarcadorOrderBy)) {
            marcador = i;
            break;
        }
    if (marcador >= 0)
        linhas.erase(linhas.begin() + marcador, linhas.end());
    else
        linhas.append(kMarcadorWhere);
    // With "select * from T" alone, a sort by B gives four lines: the select, both markers and the
    // ORDER BY. A later sort by C finds the order marker at index 2, cuts from there and ends with
    // four lines again, so clicks do not pile up.
    linhas.append(kMarcadorOrderBy);
    linhas.append(QStringLiteral("ORDER BY ") + data::dialect::quoteName(campo));
    consulta.setSql(linhas);
    consulta.open();
}

void TF_Consult_Form5::B_LocalizaClick(QObject*)
{
    // Toolbar buttons take no focus, so the click alone would leave the edited field active.
    clearActiveControl();
}
