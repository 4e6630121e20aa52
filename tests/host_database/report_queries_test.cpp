// The freight bill layouts' look-ups, written as the library and the host write them, return the
// demo rows they are meant to show. The delivery map's queries are run, from their one source,
// by tests/delivery_map.
#include "tests/host_database/database_fixture.h"

#include <QDate>

#include <gtest/gtest.h>

using hostdbtest::DemoDatabase;
using hostdbtest::Session;

namespace {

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

} // namespace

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
