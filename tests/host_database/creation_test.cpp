// What a created database holds: every table and column the library and the host read, and the
// demo facts other parts of the system are tested against.
#include "tests/host_database/database_fixture.h"

#include "platform/error/database_error.h"

#include <QImage>

#include <gtest/gtest.h>

using hostdbtest::DemoDatabase;
using hostdbtest::Session;

// WHERE 1 = 0 asks for no rows, so empty tables pass too. The statement must still resolve its
// names, and a missing table or column surfaces as an exception from run.
TEST(Creation, EveryTableAndColumnTheQueriesReadExists)
{
    // Element 0 is the qualified table name and element 1 its column list, both pasted into the
    // SQL as they stand. A query that starts reading another column needs that column added here,
    // or its absence from a created database goes unnoticed by this test.
    const char* const tables[][2] = {
        {"orvel.orvel_session", "name, c_value, n_value"},
        {"ORVEL.CLAUSULA_IN", "CHAVE, NUMERO, DATA, CARACTER"},
        {"ORVEL_FIS.EMPRESA", "CODIGO_EMPRESA, RAZAO_SOCIAL, LOGOTIPO"},
        {"ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO", "CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO"},
        {"ORVEL_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, DATA_SAIDA, OBSERVACOES, "
                               "SEQUENCIAL_TRANSPORTADORA, CODIGO_MOTORISTA, CODIGO_VEICULO, PLACA_VEICULO"},
        {"ORVEL_MAT.NOTA_SAIDA", "SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_ROMANEIO, SEQUENCIAL_PEDIDO, CODIGO_CLIENTE, "
                                 "DATA_CANCELAMENTO, STATUS, ESPECIE, NUMERO_NOTA, VALOR_TOTAL, PESO_BRUTO, PESO_LIQUIDO"},
        {"ORVEL_VEN.PEDIDO", "SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, ORDEM_CARREGAMENTO, SEQUENCIAL_CONDICAO_PAGAMENTO, "
                             "ID_ESPECIE_COBRANCA, SEQUENCIAL_LOCAL_ENTREGA, CODIGO_EMPRESA"},
        {"ORVEL_FIN.CLIENTE", "CODIGO_CLIENTE, ID_ENTIDADE, RAZAO_SOCIAL, NOME_FANTASIA, CNPJ, INSCRICAO_ESTADUAL, "
                              "ESTADO, CEP, ENDERECO, NUMERO, BAIRRO"},
        {"ORVEL_VEN.ENTIDADE", "ID_ENTIDADE, TIPO_ENTIDADE, TELEFONE, CELULAR"},
        {"ORVEL_VEN.TELEFONE_ENTIDADE", "ID_ENTIDADE, TIPO_TELEFONE, TELEFONE"},
        {"ORVEL_VEN.CONDICAO_PAGAMENTO", "SEQUENCIAL_CONDICAO_PAGAMENTO, DESCRICAO"},
        {"ORVEL_FIN.ESPECIE_COBRANCA", "ID_ESPECIE_COBRANCA, TIPO, DESCRICAO"},
        {"ORVEL_VEN.TRANSPORTADORA", "SEQUENCIAL_TRANSPORTADORA, CEP"},
        {"ORVEL_RH.FUNCIONARIO", "CODIGO_FUNCIONARIO, NOME"},
        {"ORVEL_FRO.EQUIPAMENTO", "CODIGO_EQUIPAMENTO, DESCRICAO, PLACA"},
        {"ORVEL_FIN.LOCAL_ENTREGA", "SEQUENCIAL_LOCAL_ENTREGA, ENDERECO, NUMERO, BAIRRO"},
        {"ORVEL_FIN.CEP", "CEP, CODIGO_CIDADE"},
        {"ORVEL_FIN.CIDADE", "ID_CIDADE, NOME, UF"},
        {"ORVEL_FIN.RELACIONAMENTO_TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER, SEQUENCIAL_NOTA_SAIDA, SEQUENCIAL_PEDIDO"},
        {"ORVEL_FIN.TITULO_RECEBER", "SEQUENCIAL_TITULO_RECEBER, ID_ESPECIE_COBRANCA"},
        {"ORVEL_VEN.ITEM_SAIDA_PRODUTO", "SEQUENCIAL_NOTA_SAIDA, CODIGO_PRODUTO, QUANTIDADE, PESO, VALOR_UNITARIO"},
        {"ORVEL_VEN.PRODUTO", "CODIGO_PRODUTO, DESCRICAO, SEQUENCIAL_LINHA, ROMANEIO_COMPOSICAO"},
        {"ORVEL_VEN.PARAMETROS", "CODIGO_EMPRESA, EXIBE_PROD_PAI_COMPOSICAO"},
        {"ORVEL_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, CODIGO_PRODUTO"},
        {"ORVEL_VEN.ITEM_PEDIDO_LOTE", "SEQUENCIAL_ITEM_PEDIDO, CODIGO_PRODUTO, QUANTIDADE, PESO"},
        {"ORVEL_VEN.COMPOSICAO", "CODIGO_PRODUTO, CODIGO_PRODUTO_COMPONENTE"},
        {"ORVEL_VEN.LINHA", "SEQUENCIAL_LINHA, CODIGO_LINHA, DESCRICAO"},
        {"ORVEL_FIN.PROPRIEDADE_RURAL", "ID_PROPRIEDADE, PROPRIEDADE, CIDADE, UF, CPF, INSCRICAO"},
        {"ORVEL_FRO.CONHECIMENTO_FRETE",
         "SEQUENCIAL_CTRC, CODIGO_EMPRESA, STATUS, NUMERO_CTRC, CODIGO_NATUREZA_OPERACAO, DATA_EMISSAO, "
         "NOME_REMETENTE, END_REMETENTE, CID_REMETENTE, UF_REMETENTE, CPF_CNPJ_REMETENTE, RG_INSC_REMETENTE, "
         "PROPRIEDADE_RURAL_REMETENTE, ID_PROPRIEDADE_REMETENTE, NOME_DESTINATARIO, END_DESTIN, CID_DESTIN, UF_DESTIN, "
         "ENDERECO_DESTINATARIO, CIDADE_DESTINATARIO, UF_DESTINATARIO, CPF_CNPJ_DESTINATARIO, RG_INSC_DESTINATARIO, "
         "PROPRIEDADE_RURAL_DESTINATARIO, ID_PROPRIEDADE_DESTINATARIO, NOME_CONSIGNATARIO, ENDERECO_CONSIGNATARIO, "
         "CIDADE_CONSIGNATARIO, UF_CONSIGNATARIO, QUEMPAGA, SEQUENCIAL_NOTA_SAIDA_FRETE, PESO_FRETE, VALOR_SUBTOTAL, "
         "VALOR_SEC_CAT, VALOR_PEDAGIO, VALOR_DESPESAS, VALOR_OUTROS, VALOR_TOTAL, BASE_CALCULO, ALIQUOTA, VALOR_ICMS, "
         "DESCRICAO_NATUREZA, QTDE_VOLUMES, ESPECIE, PESO_FATURA, M3_LITROS, TOTAL_FATURA, NOTA_SAIDA_TRANSPORTADA, "
         "OBSERVACAO, RAZAO_SOCIAL_TRANSPORTADORA, ENDERECO_TRANSPORTADORA, CIDADE_TRANSPORTADORA, CGC_TRANSPORTADORA, "
         "TELEFONE_TRANSPORTADORA, NOME_MOTORISTA, CNH_MOTORISTA, RG_MOTORISTA, CPF_MOTORISTA, FONE_MOTORISTA, "
         "PLACA, PLACA_CARRETA, CIDADE_PLACA"},
    };
    Session s(DemoDatabase::path());
    for (const auto& table : tables) {
        // The two-argument arg fills both places in one pass: %1 takes the columns, table[1], and
        // %2 the table, table[0]. The order is the reverse of the array's.
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 0").arg(QLatin1String(table[1]), QLatin1String(table[0]));
        // EXPECT rather than ASSERT lets the loop go on after a failure, so one run names all the
        // tables that do not fit, with the statement that failed.
        EXPECT_NO_THROW(s.sql.run(sql)) << sql.toStdString();
    }
}

TEST(Creation, DemoCompaniesAndLogo)
{
    Session s(DemoDatabase::path());
    data::ResultSet rows;
    // ORDER BY 1 sorts by company code, which the checks by row position below depend on.
    s.sql.run(QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL FROM ORVEL_FIS.EMPRESA ORDER BY 1"), QVariantList{}, &rows);
    ASSERT_EQ(rows.rows.size(), 3);
    EXPECT_EQ(rows.rows.at(0).at(1).toString(), QStringLiteral("CORVELO ALIMENTOS LTDA"));
    EXPECT_EQ(rows.rows.at(1).at(1).toString(), QString::fromUtf8("frigorífico são joão ltda"));
    EXPECT_EQ(rows.rows.at(2).at(1).toString(), QStringLiteral("TAMIRAL TRANSPORTES LTDA"));

    // NomeEmpresa's query, bound with a floating-point code.
    data::ResultSet name;
    // The value 2.0 has to match the company's stored code and find the same name as the second
    // row above. The result column is renamed to NOME, so the test reads it by position.
    s.sql.run(QStringLiteral("select RAZAO_SOCIAL NOME from ORVEL_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"),
              QVariantHash{{QStringLiteral("empresa"), 2.0}}, &name);
    ASSERT_EQ(name.rows.size(), 1);
    EXPECT_EQ(name.rows.first().first().toString(),
              QString::fromUtf8("frigorífico são joão ltda"));

    // LogotipoEmpresa's query: company 1 has a readable Windows bitmap, company 2 none.
    const QString logo = QStringLiteral("SELECT LOGOTIPO FROM ORVEL_FIS.EMPRESA\n WHERE CODIGO_EMPRESA = ORVEL.PKG_ORVEL.GET_EMPRESA");
    // SET_EMPRESA leaves the current company in the session, and the logo query gets it back
    // through GET_EMPRESA. The call must therefore come before the query and run on the same
    // session.
    s.sql.run(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;"), QVariantHash{{QStringLiteral("empresa"), 1.0}});
    const QByteArray bitmap = s.sql.scalar(logo).toByteArray();
    // "BM" is the two-byte signature that opens a Windows bitmap. It proves little about the rest,
    // so the next check decodes the whole image with the format given as BMP.
    EXPECT_TRUE(bitmap.startsWith("BM"));
    EXPECT_FALSE(QImage::fromData(bitmap, "BMP").isNull());
    // The query text stays the same and the company alone changes, so the null below also shows
    // that the second SET_EMPRESA replaced the first.
    s.sql.run(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;"), QVariantHash{{QStringLiteral("empresa"), 2.0}});
    EXPECT_TRUE(s.sql.scalar(logo).isNull());
}

TEST(Creation, CompanyListAndManifestSearchOfTheDeliveryMap)
{
    // This session is opened as EXPEDICAO instead of the default ORVEL. PERMISSAO_EMPRESA lets two
    // of the three demo companies through in the list below.
    Session s(DemoDatabase::path(), QStringLiteral("EXPEDICAO"));
    data::ResultSet rows;
    s.sql.run(QStringLiteral("SELECT * FROM (SELECT EMPRESA.CODIGO_EMPRESA,\n"
                             "       TO_CHAR(CODIGO_EMPRESA,'09')||' - '||RAZAO_SOCIAL RAZAO_SOCIAL\n"
                             "  FROM ORVEL_FIS.EMPRESA\n"
                             " WHERE ORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1)\n"
                             " ORDER BY RAZAO_SOCIAL"),
              QVariantList{}, &rows);
    ASSERT_EQ(rows.rows.size(), 2);
    // TO_CHAR with '09' pads the code to two digits and keeps a leading blank for the sign, so
    // company 1 reads " 01 - CORVELO..." and has to be trimmed before the comparison. The padding
    // also makes the sort by text follow the code.
    EXPECT_TRUE(rows.rows.at(0).at(1).toString().trimmed().startsWith(QStringLiteral("01 - CORVELO")));

    // The search text as the manifest button builds it, for company 1 and 05/03 to 07/03/2024:
    // 124 has no invoice (and is outside the period), 220 belongs to company 2.
    rows = {};
    // NVL(1,0) gives 1, which is not 0, so DECODE falls to its last value and the filter becomes
    // CODIGO_EMPRESA = 1. With 0 in place of the first 1 it would return the column itself, and
    // rows of all companies would match. The period is given as day/month/year text, which the
    // database has to convert to dates. EXISTS yields a manifest once, however many invoices it
    // has.
    s.sql.run(QStringLiteral("SELECT /*PRG # 8658*/ V.SEQUENCIAL_ROMANEIO \"Código\", SUBSTR(V.OBSERVACOES, 1, 30) "
                             "\"Observação\", V.CODIGO_EMPRESA \"Empresa\" FROM ORVEL_VEN.ROMANEIO V "
                             "WHERE V.CODIGO_EMPRESA = DECODE(NVL(1,0),0,V.CODIGO_EMPRESA,1)\n"
                             "   AND TRUNC(V.DATA) BETWEEN '05/03/2024' AND '08/03/2024'\n"
                             "   AND EXISTS (SELECT n.sequencial_nota_Saida \n"
                             "                 FROM orvel_mat.nota_saida n  \n"
                             "                WHERE n.sequencial_romaneio = v.sequencial_romaneio)\n"
                             " ORDER BY 1"),
              QVariantList{}, &rows);
    QList<int> manifests;
    for (const QVariantList& row : rows.rows)
        manifests << row.at(0).toInt();
    // The list is compared in order and in full: the query sorts by manifest number, and a
    // repeated or extra manifest would fail as much as a missing one.
    EXPECT_EQ(manifests, (QList<int>{120, 121, 122, 123}));

    // Q_ValidaRomaneio: no company filter, the manifest's date within the period.
    const QString validate = QStringLiteral("SELECT t.sequencial_romaneio FROM orvel_ven.romaneio t "
                                            "WHERE t.sequencial_romaneio = :sequencial_romaneio "
                                            "AND trunc(t.data) BETWEEN :data_inicial AND :data_final");
    // True when the query finds exactly one row. The manifest number is bound as text while the
    // dates are bound as QDate, so the comparison with the numeric column has to work across
    // types. Both ends of the period are 5 March 2024, and trunc drops the time of day, so a
    // manifest from any hour of that day matches.
    auto validates = [&](const char* manifest) {
        data::ResultSet found;
        s.sql.run(validate,
                  QVariantHash{{QStringLiteral("sequencial_romaneio"), QString::fromLatin1(manifest)},
                               {QStringLiteral("data_inicial"), QDate(2024, 3, 5)},
                               {QStringLiteral("data_final"), QDate(2024, 3, 5)}},
                  &found);
        return found.rows.size() == 1;
    };
    // Manifest 220 is absent from the search above because it belongs to company 2, yet it passes
    // here, where the company is not asked for.
    EXPECT_TRUE(validates("220"));
    EXPECT_TRUE(validates("120"));
    // Manifest 122 exists, as the search above lists it, so the refusal comes from its date: it
    // lies in the searched period but not on 5 March.
    EXPECT_FALSE(validates("122"));
}
