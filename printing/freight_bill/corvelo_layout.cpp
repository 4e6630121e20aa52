/*
 * Lays out a bill on a form of 36 lines by 140 columns and gives the entry point that prints the
 * selected bills on it. Before the pages of a stretch of bills, their billing types are read into
 * a map; each page then takes its own bill's type from there, and one helper for each area of the
 * form places the items through a shared BillPage. The map is held by pointer, which lets the
 * const methods of the layout fill and query it.
 */
#include "printing/freight_bill/corvelo_layout.h"

#include "hostapi/tf_fretes_ctrc.h"
#include "platform/data/field.h"
#include "platform/data/query.h"
#include "printing/freight_bill/bill_page.h"
#include "printing/freight_bill/billing_type_map.h"
#include "printing/freight_bill/print_job.h"

#include <algorithm>

namespace {

const QString dinheiro = QStringLiteral("0.00");

void cabecalho(const BillPage& p)
{
    p.esquerda(3, 120, p.numero(QStringLiteral("NUMERO_CTRC"), QStringLiteral("000000")));
    p.esquerda(2, 120, p.texto(QStringLiteral("CODIGO_NATUREZA_OPERACAO")));
    p.esquerda(4, 120, p.texto(QStringLiteral("DATA_EMISSAO")));
}

void remetente(const BillPage& p)
{
    p.esquerda(8, 12, p.texto(QStringLiteral("NOME_REMETENTE")));
    // One call supplies all the texts below, so the choice between registered and rural data is
    // made once and the lines cannot mix the two.
    const PartyTexts r = p.remetente();
    p.esquerda(9, 12, r.endereco);
    p.esquerda(10, 12, r.cidade);
    p.esquerda(10, 60, r.uf);
    p.esquerda(11, 12, r.inscricao);
    p.esquerda(11, 41, r.cpf);
}

void destinatario(const BillPage& p)
{
    p.esquerda(8, 81, p.texto(QStringLiteral("NOME_DESTINATARIO")));
    // The typed delivery place is already applied here. The rural flag stays set even then, so the
    // registration number, still the property's, keeps its shifted column.
    const PartyTexts d = p.destinatario();
    p.esquerda(9, 81, d.endereco);
    p.esquerda(10, 81, d.cidade);
    p.esquerda(10, 130, d.uf);
    // The form's registration box of a rural property starts one column earlier.
    p.esquerda(11, d.rural ? 80 : 81, d.inscricao);
    p.esquerda(11, 110, d.cpf);
}

void consignatario(const BillPage& p)
{
    p.esquerda(13, 12, p.texto(QStringLiteral("NOME_CONSIGNATARIO")));
    p.esquerda(14, 12, p.texto(QStringLiteral("ENDERECO_CONSIGNATARIO")));
    p.esquerda(15, 12, p.texto(QStringLiteral("CIDADE_CONSIGNATARIO")));
    p.esquerda(15, 60, p.texto(QStringLiteral("UF_CONSIGNATARIO")));
}

// Cash or other billing, crossed with paid by the sender or not.
void quemPaga(const BillPage& p, const QString& tipoCobranca)
{
    const bool pago = p.campo(QStringLiteral("QUEMPAGA")).asInteger() == 0;
    // Columns 24 and 30 serve "AV", columns 50 and 57 any other type, the first of each pair
    // standing for QUEMPAGA 0. A "CO" bill with QUEMPAGA 1 is marked at 57; an invoice without
    // receivables counts as "AV".
    const int coluna = tipoCobranca == QLatin1String("AV") ? (pago ? 24 : 30) : (pago ? 50 : 57);
    p.esquerda(17, coluna, QStringLiteral("X"));
}

void valores(const BillPage& p)
{
    p.direita(20, 11, p.numero(QStringLiteral("PESO_FRETE"), dinheiro));
    p.direita(20, 29, p.numero(QStringLiteral("VALOR_SUBTOTAL"), dinheiro));
    // This form has no SEC/CAT or toll charge: its boxes always read zero.
    p.direita(20, 43, QStringLiteral("0,00"));
    p.direita(20, 56, QStringLiteral("0,00"));
    p.direita(20, 66, p.numero(QStringLiteral("VALOR_DESPESAS"), dinheiro));
    p.direita(20, 76, p.numero(QStringLiteral("VALOR_OUTROS"), dinheiro));
    p.direita(20, 94, p.numero(QStringLiteral("VALOR_TOTAL"), dinheiro));
    p.direita(20, 110, p.numero(QStringLiteral("BASE_CALCULO"), dinheiro));
    p.direita(20, 119, p.numero(QStringLiteral("ALIQUOTA"), QStringLiteral("0.0")));
    p.direita(20, 132, p.numero(QStringLiteral("VALOR_ICMS"), dinheiro));
}

void carga(const BillPage& p)
{
    p.esquerda(23, 3, p.texto(QStringLiteral("DESCRICAO_NATUREZA")));
    p.esquerda(23, 25, p.numero(QStringLiteral("QTDE_VOLUMES"), QStringLiteral("0")));
    p.esquerda(23, 37, p.texto(QStringLiteral("ESPECIE")));
    p.direita(23, 63, p.numero(QStringLiteral("PESO_FATURA"), dinheiro));
    p.direita(23, 84, p.numero(QStringLiteral("TOTAL_FATURA"), dinheiro));
    p.esquerda(25, 3, p.numero(QStringLiteral("NOTA_SAIDA_TRANSPORTADA"), QStringLiteral("000000")));
}

} // namespace

// The map starts empty. Until carregaConsultas has filled it, each page would cost a billing type
// statement of its own.
CorveloLayout::CorveloLayout()
    : FreightBillLayout({matrix::Seis, matrix::S17cpp, 36, 140}), tiposCobranca_(std::make_unique<BillingTypeMap>())
{
}

// Defined here, where BillingTypeMap is a complete type; the header only declares it, and
// unique_ptr cannot delete an incomplete type.
CorveloLayout::~CorveloLayout() = default;

void CorveloLayout::carregaConsultas(TF_Fretes_CTRC& janela, const QList<data::Query::Bookmark>& selecionados) const
{
    data::Query& fretes = *janela.Q_Fretes;
    // A list without the field fails on the first page, as it always did.
    const data::Field* nota = fretes.findField(QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE"));
    if (!nota)
        return;
    // A list read on demand reads on to the last of these bills first.
    int ultima = -1;
    for (const data::Query::Bookmark& b : selecionados)
        if (fretes.bookmarkValid(b))
            ultima = std::max(ultima, b.row);
    // Rows count from 0, so row 700 is there once 701 rows are fetched. With no valid bookmark
    // ultima stays -1 and nothing is fetched; a fetchMore that returns false ends the loop when
    // the list runs out first.
    while (fretes.fetchedCount() <= ultima && fretes.fetchMore()) {
    }
    QList<double> notas;
    notas.reserve(selecionados.size());
    // holdsRow is asked after the fetching, since the list may have ended before a bookmarked row.
    // The value is taken by row number and field index, not through the list's current row.
    for (const data::Query::Bookmark& b : selecionados)
        if (fretes.bookmarkValid(b) && fretes.holdsRow(b.row))
            notas << fretes.valueAt(b.row, nota->index()).toDouble();
    // Loading replaces the types of the stretch before, so the map does not grow with the length
    // of the job.
    tiposCobranca_->load(std::move(notas));
}

void CorveloLayout::ImprimePagina(TF_Fretes_CTRC& janela) const
{
    const BillPage p(janela, propriedades());
    // Looked up before anything is placed, so a failure here leaves the page without any item.
    const QString tipoCobranca = tiposCobranca_->of(p.campo(QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE")).asFloat());
    cabecalho(p);
    remetente(p);
    destinatario(p);
    consignatario(p);
    quemPaga(p, tipoCobranca);
    valores(p);
    carga(p);
    p.esquerda(28, 6, p.observacao());
}

void Impressao_Frete_CTRC_Corvelo(TF_Fretes_CTRC** janela)
{
    // The temporary layout lives until the call returns, that is for the whole job. Its billing
    // types and rural properties are therefore not carried over to the next job.
    ImprimeConhecimentosSelecionados(janela, CorveloLayout());
}

QString ObtemTipoCobranca(double sequencialNotaFrete)
{
    // Works without a layout or its map: each call sets up a query of its own and runs one
    // statement.
    return BillingTypeQuery().of(sequencialNotaFrete);
}
