/*
 * Lays out a bill on a form of 48 lines by 140 columns and gives the entry point that prints the
 * selected bills on it. For each page the helpers run in turn over one shared BillPage, each
 * filling one area, and the remark is placed last. There is no look-up ahead of the pages: besides
 * the bill list, a page reads only the rural properties, through the cache the base class holds
 * for the job.
 */
#include "printing/freight_bill/tamiral_layout.h"

#include "hostapi/tf_fretes_ctrc.h"
#include "printing/freight_bill/bill_page.h"
#include "printing/freight_bill/print_job.h"

namespace {

// The job's default pitch is the condensed one, so an item in the wider type has to name its font;
// on this form each item names one.
constexpr matrix::Fonte normal = matrix::Comp10;
constexpr matrix::Fonte condensado = matrix::Comp17;
const QString dinheiro = QStringLiteral("0.00");

void cabecalho(const BillPage& p)
{
    p.esquerda(6, 86, p.texto(QStringLiteral("CODIGO_NATUREZA_OPERACAO")), normal);
    // Day, month and year boxes, cut from the "dd/mm/yyyy" text.
    const QString emissao = p.texto(QStringLiteral("DATA_EMISSAO"));
    // The positions skip the separators at 2 and 5: day from 0, month from 3, year from 6. An
    // empty date text gives three empty boxes, since mid past the end returns an empty string.
    p.esquerda(8, 83, emissao.mid(0, 2), normal);
    p.esquerda(8, 90, emissao.mid(3, 2), normal);
    p.esquerda(8, 97, emissao.mid(6, 4), normal);
}

void remetente(const BillPage& p)
{
    p.esquerda(10, 11, p.texto(QStringLiteral("NOME_REMETENTE")), normal);
    const PartyTexts r = p.remetente();
    p.esquerda(12, 11, r.endereco, normal);
    p.esquerda(13, 11, r.cidade, normal);
    p.esquerda(13, 76, r.uf, normal);
    p.esquerda(14, 11, r.cpf, normal);
    p.esquerda(15, 11, r.inscricao, normal);
}

void destinatario(const BillPage& p)
{
    p.esquerda(17, 11, p.texto(QStringLiteral("NOME_DESTINATARIO")), normal);
    // The typed delivery place has already replaced the registered or rural one in these texts.
    const PartyTexts d = p.destinatario();
    p.esquerda(19, 11, d.endereco, normal);
    p.esquerda(20, 11, d.cidade, normal);
    p.esquerda(20, 76, d.uf, normal);
    p.esquerda(21, 11, d.cpf, normal);
    p.esquerda(22, 11, d.inscricao, normal);
}

void quemPagaEDestino(const BillPage& p)
{
    // Only QUEMPAGA decides the box, 0 marking column 12 and any other value column 24; the
    // billing type plays no part on this form.
    p.esquerda(24, p.campo(QStringLiteral("QUEMPAGA")).asInteger() == 0 ? 12 : 24, QStringLiteral("X"), normal);
    // The destination box repeats the typed city, else the registered one, never the property's.
    p.esquerda(24, 63, p.digitadoOu(QStringLiteral("CIDADE_DESTINATARIO"), p.texto(QStringLiteral("CID_DESTIN"))),
               normal);
}

void carga(const BillPage& p)
{
    p.esquerda(28, 1, p.texto(QStringLiteral("DESCRICAO_NATUREZA")), condensado);
    p.esquerda(28, 29, p.numero(QStringLiteral("QTDE_VOLUMES"), QStringLiteral("0")), normal);
    p.esquerda(28, 42, p.texto(QStringLiteral("ESPECIE")), normal);
    p.direita(28, 71, p.numero(QStringLiteral("PESO_FATURA"), dinheiro), normal);
    // Printed as display text without a number mask, so a null field leaves the box empty.
    p.direita(28, 83, p.texto(QStringLiteral("M3_LITROS")), normal);
    p.esquerda(28, 86, p.numero(QStringLiteral("NOTA_SAIDA_TRANSPORTADA"), QStringLiteral("000000")), normal);
    p.direita(28, 130, p.numero(QStringLiteral("TOTAL_FATURA"), dinheiro), normal);
}

void composicaoDoFrete(const BillPage& p)
{
    p.direita(32, 16, p.numero(QStringLiteral("PESO_FRETE"), dinheiro), condensado);
    p.direita(32, 35, p.numero(QStringLiteral("VALOR_SUBTOTAL"), dinheiro), normal);
    // This charge and VALOR_PEDAGIO below are taken from the bill, where the Corvelo form prints
    // fixed zeros.
    p.direita(32, 47, p.numero(QStringLiteral("VALOR_SEC_CAT"), dinheiro), condensado);
    p.direita(32, 58, p.numero(QStringLiteral("VALOR_DESPESAS"), dinheiro), condensado);
    p.direita(32, 67, p.numero(QStringLiteral("VALOR_PEDAGIO"), dinheiro), condensado);
    p.direita(32, 76, p.numero(QStringLiteral("VALOR_OUTROS"), dinheiro), condensado);
    p.direita(32, 94, p.numero(QStringLiteral("VALOR_TOTAL"), dinheiro), normal);
    p.direita(32, 110, p.numero(QStringLiteral("BASE_CALCULO"), dinheiro), normal);
    p.direita(32, 119, p.numero(QStringLiteral("ALIQUOTA"), QStringLiteral("0.0")), normal);
    p.direita(32, 130, p.numero(QStringLiteral("VALOR_ICMS"), dinheiro), normal);
}

void transporte(const BillPage& p)
{
    struct Caixa {
        int linha;
        int coluna;
        const char* campo;
    };
    // One row per box: line, column and field name. Each name is looked up in Q_Fretes on every
    // page, so a new row needs a field that the list really has.
    static constexpr Caixa caixas[] = {
        {36, 10, "RAZAO_SOCIAL_TRANSPORTADORA"}, {36, 78, "NOME_MOTORISTA"},
        {37, 10, "ENDERECO_TRANSPORTADORA"},     {37, 78, "CNH_MOTORISTA"},
        {37, 105, "RG_MOTORISTA"},               {38, 10, "CIDADE_TRANSPORTADORA"},
        {38, 78, "PLACA"},                       {38, 112, "PLACA_CARRETA"},
        {39, 10, "CGC_TRANSPORTADORA"},          {39, 47, "TELEFONE_TRANSPORTADORA"},
        {39, 78, "CIDADE_PLACA"},                {40, 78, "FONE_MOTORISTA"},
        {40, 105, "CPF_MOTORISTA"},
    };
    for (const Caixa& c : caixas)
        p.esquerda(c.linha, c.coluna, p.texto(QLatin1String(c.campo)), normal);
}

} // namespace

TamiralLayout::TamiralLayout() : FreightBillLayout({matrix::Seis, matrix::S17cpp, 48, 140}) {}

void TamiralLayout::ImprimePagina(TF_Fretes_CTRC& janela) const
{
    const BillPage p(janela, propriedades());
    cabecalho(p);
    remetente(p);
    destinatario(p);
    quemPagaEDestino(p);
    carga(p);
    composicaoDoFrete(p);
    transporte(p);
    p.esquerda(34, 82, p.observacao(), condensado);
}

void Impressao_Frete_CTRC_Tamiral(TF_Fretes_CTRC** janela)
{
    // The temporary layout lasts until the job returns, so each job starts with no rural property
    // read.
    ImprimeConhecimentosSelecionados(janela, TamiralLayout());
}
