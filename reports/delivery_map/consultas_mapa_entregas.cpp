/*
 * Writes the delivery map's SQL as lists of text lines for query objects to take; nothing is run
 * here. Three texts are plain literals cut at their line breaks. The item texts are built in
 * layers: a select of kit components is nested in a select of invoice items, which is wrapped once
 * per invoice and once per manifest, so both treat kits alike. Parameters stay as named binds,
 * which the caller has to set before opening a query.
 */
#include "reports/delivery_map/consultas_mapa_entregas.h"

namespace MapaEntregasSql {

namespace {

// Decodes as UTF-8 because a literal may hold accented letters, such as the 'à' in the period text
// of Relatorio. The literals end without a line break, so no empty last line arises.
QStringList lines(const char* text)
{
    return QString::fromUtf8(text).split(u'\n');
}

// Component lines of the ordered items of the orders that `pedidos` selects (a condition on
// IP.SEQUENCIAL_PEDIDO), only for companies that list kits by their components:
//  - pieces loaded for an intermediate product of the ordered kit count for that intermediate
//    product, each piece's quantity divided by the number of the intermediate product's
//    composition rows that take part here (so a kit of two pieces counts once);
//  - products marked ROMANEIO_COMPOSICAO list the pieces loaded for them that are not pieces of
//    one of their intermediate products.
// Summed per order, ordered product and component product. UNION ALL: two equal lot lines are
// two loads, not one.
QString linhasComposicao(const QString& pedidos)
{
    // arg puts the order condition in both places marked %1, so the two halves cover the same
    // orders. The count is of distinct composition rows, not of lots: with piece A loaded as 6 and
    // 4 and piece B as 10, it is 2, and the shares 3 + 2 + 5 give 10. Weight is not divided, since
    // the weights of the pieces add up. The NOT EXISTS keeps out what the first half already took,
    // which UNION ALL would otherwise count twice.
    return QStringLiteral(
               "SELECT CL.SEQUENCIAL_PEDIDO, CL.PRODUTO_PEDIDO, CL.CODIGO_COMPONENTE,\n"
               "       SUM(CL.QUANTIDADE) QUANTIDADE, SUM(CL.PESO) PESO\n"
               "  FROM (SELECT IP.SEQUENCIAL_PEDIDO, IP.CODIGO_PRODUTO PRODUTO_PEDIDO,\n"
               "               C2.CODIGO_PRODUTO CODIGO_COMPONENTE,\n"
               "               LT.QUANTIDADE / COUNT(DISTINCT C2.SEQUENCIAL_COMPOSICAO)\n"
               "                                 OVER (PARTITION BY C2.CODIGO_PRODUTO) QUANTIDADE,\n"
               "               LT.PESO\n"
               "          FROM ORVEL_VEN.PEDIDO PE\n"
               "          JOIN ORVEL_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = PE.CODIGO_EMPRESA\n"
               "          JOIN ORVEL_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO\n"
               "          JOIN ORVEL_VEN.ITEM_PEDIDO_LOTE LT ON LT.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO\n"
               "          JOIN ORVEL_VEN.COMPOSICAO C1 ON C1.CODIGO_PRODUTO = IP.CODIGO_PRODUTO\n"
               "          JOIN ORVEL_VEN.COMPOSICAO C2 ON C2.CODIGO_PRODUTO = C1.CODIGO_PRODUTO_COMPONENTE\n"
               "                                      AND C2.CODIGO_PRODUTO_COMPONENTE = LT.CODIGO_PRODUTO\n"
               "         WHERE PA.EXIBE_PROD_PAI_COMPOSICAO = 1\n"
               "           AND %1\n"
               "        UNION ALL\n"
               "        SELECT IP.SEQUENCIAL_PEDIDO, IP.CODIGO_PRODUTO PRODUTO_PEDIDO,\n"
               "               LT.CODIGO_PRODUTO CODIGO_COMPONENTE, LT.QUANTIDADE, LT.PESO\n"
               "          FROM ORVEL_VEN.PEDIDO PE\n"
               "          JOIN ORVEL_VEN.PARAMETROS PA ON PA.CODIGO_EMPRESA = PE.CODIGO_EMPRESA\n"
               "          JOIN ORVEL_VEN.ITEM_PEDIDO IP ON IP.SEQUENCIAL_PEDIDO = PE.SEQUENCIAL_PEDIDO\n"
               "          JOIN ORVEL_VEN.PRODUTO PP ON PP.CODIGO_PRODUTO = IP.CODIGO_PRODUTO\n"
               "          JOIN ORVEL_VEN.ITEM_PEDIDO_LOTE LT ON LT.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO\n"
               "         WHERE PA.EXIBE_PROD_PAI_COMPOSICAO = 1\n"
               "           AND PP.ROMANEIO_COMPOSICAO = 1\n"
               "           AND LT.CODIGO_PRODUTO <> IP.CODIGO_PRODUTO\n"
               "           AND NOT EXISTS (SELECT 1\n"
               "                             FROM ORVEL_VEN.COMPOSICAO C1\n"
               "                             JOIN ORVEL_VEN.COMPOSICAO C2 ON C2.CODIGO_PRODUTO = C1.CODIGO_PRODUTO_COMPONENTE\n"
               "                            WHERE C1.CODIGO_PRODUTO = IP.CODIGO_PRODUTO\n"
               "                              AND C2.CODIGO_PRODUTO_COMPONENTE = LT.CODIGO_PRODUTO)\n"
               "           AND %1) CL\n"
               " GROUP BY CL.SEQUENCIAL_PEDIDO, CL.PRODUTO_PEDIDO, CL.CODIGO_COMPONENTE")
        .arg(pedidos);
}

// Invoice items, each replaced by its component lines when it has any, for the invoices that
// `notas` selects (a condition on N).
QString itensComComposicao(const QString& notas, const QString& pedidos)
{
    // `pedidos` has to cover the orders of the invoices in `notas`; the kits of an order left out
    // would show unexpanded.
    QString composicao = linhasComposicao(pedidos);
    // Only indents the nested select; the line breaks must stay, as the callers split the finished
    // text on them.
    composicao.replace(u'\n', QStringLiteral("\n       "));
    // The left join keeps an item without component lines: its CL columns are null, and NVL falls
    // back to the item's own code, description, line, quantity and weight. An item with three
    // components gives three rows, each with the unit price of the invoiced product. The
    // two-argument arg fills both markers in one pass, so inserted text is not searched for
    // markers again.
    return QStringLiteral(
               "SELECT I.CODIGO_PRODUTO PRODUTO_ITEM, CL.CODIGO_COMPONENTE,\n"
               "       NVL(CL.CODIGO_COMPONENTE, I.CODIGO_PRODUTO) CODIGO_PRODUTO,\n"
               "       NVL(PC.DESCRICAO, PR.DESCRICAO) DESCRICAO,\n"
               "       NVL(PC.SEQUENCIAL_LINHA, PR.SEQUENCIAL_LINHA) SEQUENCIAL_LINHA,\n"
               "       NVL(CL.QUANTIDADE, I.QUANTIDADE) QUANTIDADE,\n"
               "       NVL(CL.PESO, I.PESO) PESO,\n"
               "       I.VALOR_UNITARIO\n"
               "  FROM ORVEL_MAT.NOTA_SAIDA N\n"
               "  JOIN ORVEL_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA\n"
               "  JOIN ORVEL_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
               "  LEFT JOIN (%1) CL\n"
               "         ON CL.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO AND CL.PRODUTO_PEDIDO = I.CODIGO_PRODUTO\n"
               "  LEFT JOIN ORVEL_VEN.PRODUTO PC ON PC.CODIGO_PRODUTO = CL.CODIGO_COMPONENTE\n"
               " WHERE %2")
        .arg(composicao, notas);
}

} // namespace

// The two-digit code in front makes the sort by text follow the code: company 2 becomes '02' and
// comes before '10', where a plain '2' would come after it.
QStringList Empresa()
{
    return lines("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL\n"
                 "  FROM (SELECT EMPRESA.CODIGO_EMPRESA,\n"
                 "               TO_CHAR(EMPRESA.CODIGO_EMPRESA,'09')||' - '||EMPRESA.RAZAO_SOCIAL RAZAO_SOCIAL\n"
                 "          FROM ORVEL_FIS.EMPRESA\n"
                 "         WHERE ORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1)\n"
                 " ORDER BY RAZAO_SOCIAL");
}

// TRUNC drops the time of day, so a manifest dated 15:30 on the last day of the period still
// counts. An unknown number and one dated outside the period both return no row, so the caller
// cannot tell them apart.
QStringList ValidaRomaneio()
{
    return lines("SELECT t.sequencial_romaneio\n"
                 "  FROM orvel_ven.romaneio t\n"
                 " WHERE t.sequencial_romaneio = :sequencial_romaneio\n"
                 "   AND trunc(t.data) BETWEEN :data_inicial AND :data_final");
}

// The manifest totals are analytic sums: each invoice keeps its row and carries the totals of its
// manifest, computed after the WHERE over the invoices that remain. The delivery number runs
// against the loading order, so 1, 2, 3 become 03, 02, 01. The sort starts with manifest and
// invoice, the two keys the report groups by; any other order would split a manifest into several
// groups.
QStringList Relatorio()
{
    return lines(
        "SELECT TRIM(USER) USUARIO,\n"
        "       :DATA_INICIAL || ' à ' || :DATA_FINAL P_PERIODO,\n"
        "       DECODE(NVL(:CODIGO_EMPRESA, 0), 0, '<Todas>', E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL) P_EMPRESA,\n"
        "       '<Todos>' P_ROMANEIO,\n"
        "       R.SEQUENCIAL_ROMANEIO,\n"
        "       SUM(N.PESO_BRUTO) OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO) TOTAL_PESO_BRUTO,\n"
        "       ORVEL_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO) DESCRICAO_VEICULO,\n"
        "       F.CODIGO_FUNCIONARIO || ' - ' || F.NOME MOTORISTA,\n"
        "       F.NOME FANTASIA_MOTORISTA,\n"
        "       R.DATA_SAIDA,\n"
        "       R.PLACA_VEICULO,\n"
        "       SUM(N.VALOR_TOTAL) OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO) VALOR_TOTAL_ROMANEIO,\n"
        "       COUNT(*) OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO) QUANTIDADE_NOTAS,\n"
        "       SUM((SELECT COUNT(*)\n"
        "              FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RT\n"
        "             WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO) QTDE_BOLETOS_ROMANEIO,\n"
        "       C.CODIGO_CLIENTE CLIENTE_CODIGO,\n"
        "       C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL CLIENTE_RAZAO_SOCIAL,\n"
        "       C.ESTADO CLIENTE_ESTADO,\n"
        "       ORVEL.FORMATA_CNPJ(C.CNPJ) CLIENTE_CNPJ,\n"
        "       ORVEL.FORMATA_RG_INSCRICAO(C.INSCRICAO_ESTADUAL, ENT.TIPO_ENTIDADE, C.ESTADO) CLIENTE_INSC_ESTADUAL,\n"
        "       'CEP ' || C.CEP || ', ' ||\n"
        "       DECODE(P.SEQUENCIAL_LOCAL_ENTREGA, NULL, C.ENDERECO || ', ' || C.NUMERO,\n"
        "                                              L.ENDERECO || ', ' || L.NUMERO) CLIENTE_ENDERECO,\n"
        "       DECODE(P.SEQUENCIAL_LOCAL_ENTREGA, NULL, C.BAIRRO, L.BAIRRO) CLIENTE_BAIRRO,\n"
        "       CID.NOME CLIENTE_CIDADE,\n"
        "       C.NOME_FANTASIA NOME_FANTAZIA,\n"
        "       NVL((SELECT CAST(LISTAGG(TE.TELEFONE, ' / ') WITHIN GROUP (ORDER BY TE.ID_TELEFONE) AS VARCHAR2(100))\n"
        "              FROM ORVEL_VEN.TELEFONE_ENTIDADE TE\n"
        "             WHERE TE.ID_ENTIDADE = ENT.ID_ENTIDADE\n"
        "               AND TE.TIPO_TELEFONE IN ('PR', 'CO')),\n"
        "           ENT.TELEFONE || DECODE(ENT.CELULAR, NULL, NULL, ' / ' || ENT.CELULAR)) TELEFONES,\n"
        "       N.ESPECIE || ' ' || N.NUMERO_NOTA NOTA_SAIDA,\n"
        "       P.SEQUENCIAL_PEDIDO,\n"
        "       N.VALOR_TOTAL,\n"
        "       N.PESO_LIQUIDO PESO_LIQUIDO_NF,\n"
        "       ES.DESCRICAO DESCRICAO_ESPECIE,\n"
        "       CP.DESCRICAO DESCRICAO_CONDICAO_PAGTO,\n"
        "       TO_CHAR(ROW_NUMBER  ()OVER (PARTITION BY P.SEQUENCIAL_ROMANEIO ORDER BY P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO DESC),'00') SEQUENCAL_ENTREGA,\n"
        "       (SELECT COUNT(*)\n"
        "          FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RT\n"
        "         WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QTDE_BOLETOS_PEDIDO,\n"
        "       N.SEQUENCIAL_NOTA_SAIDA\n"
        "  FROM ORVEL_VEN.ROMANEIO R\n"
        "  JOIN ORVEL_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO\n"
        "  JOIN ORVEL_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO\n"
        "  JOIN ORVEL_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE\n"
        "  JOIN ORVEL_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = C.ID_ENTIDADE\n"
        "  JOIN ORVEL_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
        "  JOIN ORVEL_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO\n"
        "  JOIN ORVEL_FIN.ESPECIE_COBRANCA ES ON ES.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA\n"
        "  JOIN ORVEL_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA\n"
        "  LEFT JOIN ORVEL_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA\n"
        "  LEFT JOIN ORVEL_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO\n"
        "  LEFT JOIN ORVEL_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA\n"
        "  LEFT JOIN ORVEL_FIN.CEP CEP ON CEP.CEP = C.CEP\n"
        "  LEFT JOIN ORVEL_FIN.CEP CEPT ON CEPT.CEP = T.CEP\n"
        "  LEFT JOIN ORVEL_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE\n"
        " WHERE R.CODIGO_EMPRESA = DECODE(NVL(:CODIGO_EMPRESA, 0), 0, R.CODIGO_EMPRESA, :CODIGO_EMPRESA)\n"
        "   AND TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL\n"
        "   AND (:TODOS_ROMANEIOS = 1\n"
        "        OR (:TODOS_ROMANEIOS = 0\n"
        "            AND R.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM ORVEL.CLAUSULA_IN WHERE CHAVE = 1 )))\n"
        "   AND (N.DATA_CANCELAMENTO IS NULL\n"
        "        OR (N.STATUS IN ('R', 'C') AND N.DATA_CANCELAMENTO <= R.DATA_SAIDA))\n"
        " ORDER BY R.SEQUENCIAL_ROMANEIO, N.SEQUENCIAL_NOTA_SAIDA, P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO DESC");
}

QStringList Itens()
{
    // The bind occurs three times in the finished text, once for the invoice and twice in the
    // order condition, and all need the same number. The subselect goes from invoice to order
    // because component lines are found by order.
    const QString itens = itensComComposicao(
        QStringLiteral("N.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA"),
        QStringLiteral("IP.SEQUENCIAL_PEDIDO = (SELECT NS.SEQUENCIAL_PEDIDO FROM ORVEL_MAT.NOTA_SAIDA NS\n"
                       "                                  WHERE NS.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_SAIDA)"));
    // The value is unit price times weight, whatever the quantity: 8.000 at 12.50 gives 100.00.
    // Sorting by the invoiced product first keeps the components of one kit together, although the
    // code shown is the component's.
    return (QStringLiteral("SELECT X.CODIGO_PRODUTO, X.DESCRICAO, X.QUANTIDADE, X.PESO, X.VALOR_UNITARIO,\n"
                           "       X.VALOR_UNITARIO * X.PESO VALOR_TOTAL\n"
                           "  FROM (")
            + itens
            + QStringLiteral(") X\n ORDER BY X.PRODUTO_ITEM, X.CODIGO_COMPONENTE"))
        .split(u'\n');
}

QStringList ResumoLinha()
{
    // IN replaces the equality used for one invoice, since a manifest may carry many orders and
    // Oracle raises an error when an equality subselect returns more than one row.
    const QString itens = itensComComposicao(
        QStringLiteral("N.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO"),
        QStringLiteral("IP.SEQUENCIAL_PEDIDO IN (SELECT NS.SEQUENCIAL_PEDIDO FROM ORVEL_MAT.NOTA_SAIDA NS\n"
                       "                                   WHERE NS.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO)"));
    // A component counts under its own product line, not under that of the kit it was sold in.
    return (QStringLiteral("SELECT LI.CODIGO_LINHA || ' - ' || LI.DESCRICAO DESCRICAO_LINHA,\n"
                           "       SUM(X.QUANTIDADE) QUANTIDADE, SUM(X.PESO) PESO,\n"
                           "       SUM(X.VALOR_UNITARIO * X.PESO) VALOR_TOTAL\n"
                           "  FROM (")
            + itens
            + QStringLiteral(") X\n"
                             "  JOIN ORVEL_VEN.LINHA LI ON LI.SEQUENCIAL_LINHA = X.SEQUENCIAL_LINHA\n"
                             " GROUP BY LI.CODIGO_LINHA, LI.DESCRICAO"))
        .split(u'\n');
}

QStringList ResumoCobranca()
{
    // The same items three times: per billing kind, all of them, those of orders with receivables.
    const char* itens =
        "  FROM ORVEL_VEN.PEDIDO P\n"
        "  JOIN ORVEL_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "  JOIN ORVEL_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA\n"
        "  JOIN ORVEL_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
        "  JOIN ORVEL_VEN.LINHA LI ON LI.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA\n"
        "  JOIN ORVEL_FIN.ESPECIE_COBRANCA ES ON ES.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n";
    // Shared by the three selects so that their columns agree in number and order, as UNION ALL
    // requires. Kits count here as invoiced, without their components.
    const char* somas = "       SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.PESO) PESO, SUM(I.VALOR_UNITARIO * I.PESO) VALOR_TOTAL\n";
    // The shared source ends in its WHERE clause, so each select can go on with a GROUP BY or a
    // further AND. The totals have no GROUP BY and so return one row each even for a manifest
    // without items, with null sums. The closing ORDER BY sorts the whole union by description, so
    // the totals stand where their names fall: a kind beginning with V comes after them.
    return (QStringLiteral("SELECT ES.TIPO TIPO, ES.DESCRICAO DESCRICAO,\n") + QLatin1String(somas)
            + QString::fromUtf8(itens) + QStringLiteral(" GROUP BY ES.TIPO, ES.DESCRICAO\n")
            + QStringLiteral("UNION ALL\nSELECT '..' TIPO, 'TOTAL GERAL ROMANEIO' DESCRICAO,\n") + QLatin1String(somas)
            + QString::fromUtf8(itens)
            + QStringLiteral("UNION ALL\nSELECT '..' TIPO, 'TOTAL FINANCEIRO ROMANEIO' DESCRICAO,\n") + QLatin1String(somas)
            + QString::fromUtf8(itens)
            + QStringLiteral("   AND EXISTS (SELECT 1 FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RT\n"
                             "                WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)\n"
                             " ORDER BY DESCRICAO"))
        .split(u'\n');
}

} // namespace MapaEntregasSql
