// The delivery map's and the freight bill layouts' queries, written as the library and the host
// write them, return the demo rows they are meant to show.
#include "tests/host_database/database_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

using hostdbtest::DemoDatabase;
using hostdbtest::Session;

namespace {

const char* const mainReportQuery = R"(SELECT TRIM(USER) USUARIO,
       DECODE(NVL(:CODIGO_EMPRESA, 0), 0, '<Todas>', E.CODIGO_EMPRESA || ' - ' || E.RAZAO_SOCIAL) P_EMPRESA,
       '<Todos>' P_ROMANEIO,
       R.SEQUENCIAL_ROMANEIO,
       SUM(N.PESO_BRUTO) OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO) TOTAL_PESO_BRUTO,
       ORVEL_FRO.DESCRICAO_EQUIPAMENTO(R.CODIGO_VEICULO) DESCRICAO_VEICULO,
       F.CODIGO_FUNCIONARIO || ' - ' || F.NOME MOTORISTA,
       F.NOME FANTASIA_MOTORISTA,
       R.DATA_SAIDA, R.PLACA_VEICULO,
       SUM(N.VALOR_TOTAL) OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO) VALOR_TOTAL_ROMANEIO,
       COUNT(*) OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO) QUANTIDADE_NOTAS,
       SUM((SELECT COUNT(*) FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RT
             WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)) OVER (PARTITION BY R.SEQUENCIAL_ROMANEIO) QTDE_BOLETOS_ROMANEIO,
       C.CODIGO_CLIENTE CLIENTE_CODIGO,
       C.CODIGO_CLIENTE || ' - ' || C.RAZAO_SOCIAL CLIENTE_RAZAO_SOCIAL,
       C.ESTADO CLIENTE_ESTADO,
       ORVEL.FORMATA_CNPJ(C.CNPJ) CLIENTE_CNPJ,
       ORVEL.FORMATA_RG_INSCRICAO(C.INSCRICAO_ESTADUAL, ENT.TIPO_ENTIDADE, C.ESTADO) CLIENTE_INSC_ESTADUAL,
       'CEP ' || C.CEP || ', ' || DECODE(P.SEQUENCIAL_LOCAL_ENTREGA, NULL, C.ENDERECO || ', ' || C.NUMERO,
                                        L.ENDERECO || ', ' || L.NUMERO) CLIENTE_ENDERECO,
       DECODE(P.SEQUENCIAL_LOCAL_ENTREGA, NULL, C.BAIRRO, L.BAIRRO) CLIENTE_BAIRRO,
       CID.NOME CLIENTE_CIDADE,
       C.NOME_FANTASIA NOME_FANTAZIA,
       NVL((SELECT CAST(LISTAGG(TE.TELEFONE, ' / ') WITHIN GROUP (ORDER BY TE.TIPO_TELEFONE DESC) AS VARCHAR2(100))
              FROM ORVEL_VEN.TELEFONE_ENTIDADE TE
             WHERE TE.ID_ENTIDADE = ENT.ID_ENTIDADE AND TE.TIPO_TELEFONE IN ('PR', 'CO')),
           ENT.TELEFONE || DECODE(ENT.CELULAR, NULL, NULL, ' / ' || ENT.CELULAR)) TELEFONES,
       N.ESPECIE || ' ' || N.NUMERO_NOTA NOTA_SAIDA,
       P.SEQUENCIAL_PEDIDO,
       N.VALOR_TOTAL, N.PESO_LIQUIDO PESO_LIQUIDO_NF,
       ES.DESCRICAO DESCRICAO_ESPECIE,
       CP.DESCRICAO DESCRICAO_CONDICAO_PAGTO,
       TO_CHAR(ROW_NUMBER  ()OVER (PARTITION BY P.SEQUENCIAL_ROMANEIO ORDER BY P.SEQUENCIAL_ROMANEIO, P.ORDEM_CARREGAMENTO DESC),'00') SEQUENCAL_ENTREGA,
       (SELECT COUNT(*) FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RT
         WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO) QTDE_BOLETOS_PEDIDO,
       N.SEQUENCIAL_NOTA_SAIDA
  FROM ORVEL_VEN.ROMANEIO R
  JOIN ORVEL_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO
  JOIN ORVEL_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = N.SEQUENCIAL_PEDIDO
  JOIN ORVEL_FIN.CLIENTE C ON C.CODIGO_CLIENTE = N.CODIGO_CLIENTE
  JOIN ORVEL_VEN.ENTIDADE ENT ON ENT.ID_ENTIDADE = C.ID_ENTIDADE
  JOIN ORVEL_FIS.EMPRESA E ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA
  JOIN ORVEL_VEN.CONDICAO_PAGAMENTO CP ON CP.SEQUENCIAL_CONDICAO_PAGAMENTO = P.SEQUENCIAL_CONDICAO_PAGAMENTO
  JOIN ORVEL_FIN.ESPECIE_COBRANCA ES ON ES.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA
  JOIN ORVEL_VEN.TRANSPORTADORA T ON T.SEQUENCIAL_TRANSPORTADORA = R.SEQUENCIAL_TRANSPORTADORA
  LEFT JOIN ORVEL_RH.FUNCIONARIO F ON F.CODIGO_FUNCIONARIO = R.CODIGO_MOTORISTA
  LEFT JOIN ORVEL_FRO.EQUIPAMENTO EQ ON EQ.CODIGO_EQUIPAMENTO = R.CODIGO_VEICULO
  LEFT JOIN ORVEL_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA
  LEFT JOIN ORVEL_FIN.CEP CEP ON CEP.CEP = C.CEP
  LEFT JOIN ORVEL_FIN.CEP CEPT ON CEPT.CEP = T.CEP
  LEFT JOIN ORVEL_FIN.CIDADE CID ON CID.ID_CIDADE = CEP.CODIGO_CIDADE
 WHERE R.CODIGO_EMPRESA = DECODE(NVL(:CODIGO_EMPRESA, 0), 0, R.CODIGO_EMPRESA, :CODIGO_EMPRESA)
   AND TRUNC(R.DATA) BETWEEN :DATA_INICIAL AND :DATA_FINAL
   AND (:TODOS_ROMANEIOS = 1
        OR (:TODOS_ROMANEIOS = 0 AND R.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM ORVEL.CLAUSULA_IN WHERE CHAVE = 1 )))
   AND (N.DATA_CANCELAMENTO IS NULL OR (N.STATUS IN ('R', 'C') AND N.DATA_CANCELAMENTO <= R.DATA_SAIDA))
 ORDER BY R.SEQUENCIAL_ROMANEIO, N.SEQUENCIAL_NOTA_SAIDA, P.SEQUENCIAL_PEDIDO, P.ORDEM_CARREGAMENTO DESC)";

// The rows of a query as maps from column name to value.
QList<QVariantHash> rowsOf(Session& s, const QString& sql, const QVariantHash& values)
{
    data::ResultSet rows;
    s.sql.run(sql, values, &rows);
    QList<QVariantHash> result;
    for (const QVariantList& row : rows.rows) {
        QVariantHash named;
        for (int c = 0; c < rows.columns.size(); ++c)
            named.insert(rows.columns.at(c).toUpper(), row.at(c));
        result << named;
    }
    return result;
}

QVariantHash mainReportValues(QVariant company, int all)
{
    return {{QStringLiteral("CODIGO_EMPRESA"), company},
            {QStringLiteral("DATA_INICIAL"), QDate(2024, 3, 5)},
            {QStringLiteral("DATA_FINAL"), QDate(2024, 3, 7)},
            {QStringLiteral("TODOS_ROMANEIOS"), all}};
}

} // namespace

TEST(ReportQueries, DeliveryMapMainQueryListsTheQualifyingInvoices)
{
    Session s(DemoDatabase::path());
    const auto rows = rowsOf(s, QString::fromUtf8(mainReportQuery), mainReportValues(1, 1));
    // 90004 was cancelled after its manifest left, 90007 before; manifest 123 has no carrier.
    QList<int> invoices;
    for (const QVariantHash& row : rows)
        invoices << row.value(QStringLiteral("SEQUENCIAL_NOTA_SAIDA")).toInt();
    ASSERT_EQ(invoices, (QList<int>{90001, 90002, 90003, 90005, 90006, 90007, 90008}));

    const QVariantHash& first = rows.at(0);
    EXPECT_EQ(first.value(QStringLiteral("P_EMPRESA")).toString(), QStringLiteral("1 - CORVELO ALIMENTOS LTDA"));
    EXPECT_EQ(first.value(QStringLiteral("DESCRICAO_VEICULO")).toString(),
              QString::fromUtf8("CAMINHÃO BAÚ REFRIGERADO - VOLVO VM 270"));
    EXPECT_EQ(first.value(QStringLiteral("MOTORISTA")).toString(), QString::fromUtf8("301 - ANTÔNIO PEREIRA LIMA"));
    EXPECT_EQ(first.value(QStringLiteral("QUANTIDADE_NOTAS")).toInt(), 3);
    EXPECT_EQ(first.value(QStringLiteral("QTDE_BOLETOS_ROMANEIO")).toInt(), 4);
    EXPECT_EQ(first.value(QStringLiteral("QTDE_BOLETOS_PEDIDO")).toInt(), 2);
    EXPECT_EQ(first.value(QStringLiteral("CLIENTE_CNPJ")).toString(), QStringLiteral("12.345.678/0001-95"));
    EXPECT_EQ(first.value(QStringLiteral("CLIENTE_INSC_ESTADUAL")).toString(), QStringLiteral("90876543-21"));
    EXPECT_EQ(first.value(QStringLiteral("CLIENTE_ENDERECO")).toString(),
              QString::fromUtf8("CEP 87013000, RUA PIONEIRO ALCIDES ARAÚJO VAZ, 250"));
    EXPECT_EQ(first.value(QStringLiteral("CLIENTE_CIDADE")).toString(), QString::fromUtf8("MARINGÁ"));
    EXPECT_EQ(first.value(QStringLiteral("TELEFONES")).toString(), QStringLiteral("(44) 3222-1010 / (44) 3222-1011"));
    EXPECT_EQ(first.value(QStringLiteral("NOTA_SAIDA")).toString(), QStringLiteral("NFE 1001"));
    EXPECT_EQ(first.value(QStringLiteral("SEQUENCAL_ENTREGA")).toString().trimmed(), QStringLiteral("01"))
        << "the highest loading order is delivered first";
    // Without phone rows: the entity's phone and mobile.
    EXPECT_EQ(rows.at(1).value(QStringLiteral("TELEFONES")).toString(), QStringLiteral("(43) 3321-4455 / (43) 99876-5432"));
    EXPECT_EQ(rows.at(1).value(QStringLiteral("CLIENTE_ENDERECO")).toString(), QStringLiteral("CEP 86010000, RUA SERGIPE, 820"));
    // Manifest 122 has neither driver nor vehicle.
    EXPECT_TRUE(rows.last().value(QStringLiteral("DESCRICAO_VEICULO")).isNull());

    // All companies, restricted to the listed manifests.
    s.sql.run(QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"),
              QVariantHash{{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), QStringLiteral("220")}});
    const auto listed = rowsOf(s, QString::fromUtf8(mainReportQuery), mainReportValues(QVariant(), 0));
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed.at(0).value(QStringLiteral("P_EMPRESA")).toString(), QStringLiteral("<Todas>"));
    EXPECT_EQ(listed.at(0).value(QStringLiteral("SEQUENCIAL_ROMANEIO")).toInt(), 220);
}

TEST(ReportQueries, BillingSummaryOfAManifest)
{
    const QString items = QStringLiteral(
        "  FROM ORVEL_VEN.PEDIDO P\n"
        "  JOIN ORVEL_MAT.NOTA_SAIDA N ON N.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO\n"
        "  JOIN ORVEL_VEN.ITEM_SAIDA_PRODUTO I ON I.SEQUENCIAL_NOTA_SAIDA = N.SEQUENCIAL_NOTA_SAIDA\n"
        "  JOIN ORVEL_VEN.PRODUTO PR ON PR.CODIGO_PRODUTO = I.CODIGO_PRODUTO\n"
        "  JOIN ORVEL_VEN.LINHA LI ON LI.SEQUENCIAL_LINHA = PR.SEQUENCIAL_LINHA\n"
        "  JOIN ORVEL_FIN.ESPECIE_COBRANCA ES ON ES.ID_ESPECIE_COBRANCA = P.ID_ESPECIE_COBRANCA\n"
        " WHERE P.SEQUENCIAL_ROMANEIO = :SEQUENCIAL_ROMANEIO\n");
    const QString sums = QStringLiteral(", SUM(I.QUANTIDADE) QUANTIDADE, SUM(I.PESO) PESO, SUM(I.VALOR_UNITARIO * I.PESO) VALOR_TOTAL\n");
    const QString sql = QStringLiteral("SELECT ES.TIPO TIPO, ES.DESCRICAO DESCRICAO") + sums + items + QStringLiteral(" GROUP BY ES.TIPO, ES.DESCRICAO\n")
                        + QStringLiteral("UNION ALL SELECT '..', 'TOTAL GERAL ROMANEIO'") + sums + items
                        + QStringLiteral("UNION ALL SELECT '..', 'TOTAL FINANCEIRO ROMANEIO'") + sums + items
                        + QStringLiteral("   AND EXISTS (SELECT 1 FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RT "
                                         "WHERE RT.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO)\n")
                        + QStringLiteral("ORDER BY DESCRICAO");
    Session s(DemoDatabase::path());
    const auto rows = rowsOf(s, sql, {{QStringLiteral("SEQUENCIAL_ROMANEIO"), 120}});
    QStringList descriptions;
    QList<double> values;
    for (const QVariantHash& row : rows) {
        descriptions << row.value(QStringLiteral("DESCRICAO")).toString();
        values << row.value(QStringLiteral("VALOR_TOTAL")).toDouble();
    }
    EXPECT_EQ(descriptions, (QStringList{QStringLiteral("BOLETO"), QStringLiteral("CARTEIRA"),
                                         QStringLiteral("TOTAL FINANCEIRO ROMANEIO"), QStringLiteral("TOTAL GERAL ROMANEIO")}));
    ASSERT_EQ(values.size(), 4);
    // The invoice cancelled after departure (143.76 by CARTEIRA, no receivable) still counts.
    EXPECT_NEAR(values.at(0), 2023.08, 0.001);
    EXPECT_NEAR(values.at(1), 552.76, 0.001);
    EXPECT_NEAR(values.at(2), 2432.08, 0.001);
    EXPECT_NEAR(values.at(3), 2575.84, 0.001);
}

TEST(ReportQueries, KitPiecesCountForTheirIntermediateProducts)
{
    // Lot lines whose product is a component of a component of the ordered kit.
    Session s(DemoDatabase::path());
    const auto rows = rowsOf(s, QStringLiteral(
        "SELECT IP.CODIGO_PRODUTO PEDIDO_PRODUTO, C2.CODIGO_PRODUTO INTERMEDIARIO, SUM(LT.PESO) PESO,\n"
        "       SUM(LT.QUANTIDADE / (SELECT COUNT(*) FROM ORVEL_VEN.COMPOSICAO X\n"
        "                             WHERE X.CODIGO_PRODUTO = C2.CODIGO_PRODUTO)) QUANTIDADE\n"
        "  FROM ORVEL_VEN.ITEM_PEDIDO IP\n"
        "  JOIN ORVEL_VEN.ITEM_PEDIDO_LOTE LT ON LT.SEQUENCIAL_ITEM_PEDIDO = IP.SEQUENCIAL_ITEM_PEDIDO\n"
        "  JOIN ORVEL_VEN.COMPOSICAO C1 ON C1.CODIGO_PRODUTO = IP.CODIGO_PRODUTO\n"
        "  JOIN ORVEL_VEN.COMPOSICAO C2 ON C2.CODIGO_PRODUTO = C1.CODIGO_PRODUTO_COMPONENTE\n"
        "                              AND C2.CODIGO_PRODUTO_COMPONENTE = LT.CODIGO_PRODUTO\n"
        " WHERE IP.SEQUENCIAL_PEDIDO = :PEDIDO\n"
        " GROUP BY IP.CODIGO_PRODUTO, C2.CODIGO_PRODUTO ORDER BY 2"),
        {{QStringLiteral("PEDIDO"), 50001}});
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("INTERMEDIARIO")).toInt(), 202);
    EXPECT_NEAR(rows.at(0).value(QStringLiteral("PESO")).toDouble(), 5.4, 1e-9);
    EXPECT_NEAR(rows.at(0).value(QStringLiteral("QUANTIDADE")).toDouble(), 2.0, 1e-9);
    EXPECT_EQ(rows.at(1).value(QStringLiteral("INTERMEDIARIO")).toInt(), 203);
    EXPECT_NEAR(rows.at(1).value(QStringLiteral("PESO")).toDouble(), 6.0, 1e-9);
}

TEST(ReportQueries, FreightBillsListTheirLookUps)
{
    Session s(DemoDatabase::path());
    // The host's freight list, with its six parameters.
    const QString list = QStringLiteral(
        "SELECT * FROM ORVEL_FRO.CONHECIMENTO_FRETE WHERE CODIGO_EMPRESA = :Empresa "
        "AND STATUS IN (:Pendentes, :Impressos, :Cancelados) "
        "AND TRUNC(DATA_EMISSAO) BETWEEN :Data_Inicial AND :Data_Final ORDER BY NUMERO_CTRC");
    auto listed = [&](const char* p, const char* i, const char* c) {
        return rowsOf(s, list, {{QStringLiteral("Empresa"), 1.0}, {QStringLiteral("Pendentes"), QString::fromLatin1(p)},
                                {QStringLiteral("Impressos"), QString::fromLatin1(i)},
                                {QStringLiteral("Cancelados"), QString::fromLatin1(c)},
                                {QStringLiteral("Data_Inicial"), QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
                                {QStringLiteral("Data_Final"), QDateTime(QDate(2024, 3, 7), QTime(0, 0))}});
    };
    EXPECT_EQ(listed("P", " ", " ").size(), 7);
    const auto bills = listed("P", "I", "C");
    ASSERT_EQ(bills.size(), 9);

    // The first layout's billing type look-up, per bill ("AV" when the invoice has no receivable).
    const QString billingType = QStringLiteral(
        "SELECT DISTINCT TIPO FROM (SELECT EC.TIPO FROM ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER RC, "
        "ORVEL_FIN.ESPECIE_COBRANCA EC, ORVEL_FIN.TITULO_RECEBER TR "
        "WHERE TR.ID_ESPECIE_COBRANCA = EC.ID_ESPECIE_COBRANCA "
        "AND TR.SEQUENCIAL_TITULO_RECEBER = RC.SEQUENCIAL_TITULO_RECEBER "
        "AND RC.SEQUENCIAL_NOTA_SAIDA = :SEQUENCIAL_NOTA_FRETE)");
    const QStringList expected = {"CO", "AV", "CA", "AV", "CO", "AV", "AV", "CH", "AV"};
    QStringList types;
    for (const QVariantHash& bill : bills) {
        const auto type = rowsOf(s, billingType, {{QStringLiteral("SEQUENCIAL_NOTA_FRETE"),
                                                   bill.value(QStringLiteral("SEQUENCIAL_NOTA_SAIDA_FRETE"))}});
        types << (type.isEmpty() ? QStringLiteral("AV") : type.first().value(QStringLiteral("TIPO")).toString());
    }
    EXPECT_EQ(types, expected);

    // The host's rural property query: a registered key and one that finds nothing.
    const QString rural = QStringLiteral("SELECT PROPRIEDADE, CIDADE, UF, CPF, INSCRICAO FROM ORVEL_FIN.PROPRIEDADE_RURAL "
                                         "WHERE ID_PROPRIEDADE = :PROPRIEDADE");
    const auto property = rowsOf(s, rural, {{QStringLiteral("PROPRIEDADE"), 801.0}});
    ASSERT_EQ(property.size(), 1);
    EXPECT_EQ(property.first().value(QStringLiteral("PROPRIEDADE")).toString(), QString::fromUtf8("SÍTIO BOA ESPERANÇA"));
    EXPECT_EQ(property.first().value(QStringLiteral("CIDADE")).toString(), QStringLiteral("JUSSARA"));
    EXPECT_TRUE(rowsOf(s, rural, {{QStringLiteral("PROPRIEDADE"), 899.0}}).isEmpty());
}
