// The query text the search dialogs write.
#include "search/clausula_pesquisa.h"
#include "tests/search/fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Covers how a value becomes SQL text: surrounding blanks are trimmed, quotes are doubled, and %
// and _ are passed on as wildcards. Each result ends in a space so that more text can follow.
TEST(ClausulaPesquisaTest, PredicadoByOperator)
{
    struct Case {
        const char* op;
        const char* value;
        const char* expected;
    };
    const Case cases[] = {
        {"Contendo", "ab", "LIKE '%ab%' "},
        {"Iniciado", " ab\t\n", "LIKE 'ab%' "},
        {"Finalizado", "a'b", "LIKE '%a''b' "},
        {"Iniciado", "", "LIKE '%' "},
        {"=", "5", "= '5' "},
        {"<>", "x", "<> 'x' "},
        {">=", "'", ">= '''' "},
        {"Contendo", "50%_", "LIKE '%50%_%' "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClausulaPesquisa::Predicado(c.op, QString::fromUtf8(c.value)), QString::fromUtf8(c.expected))
            << c.op << " " << c.value;
    // An operator outside the known ones is refused instead of being written into the query.
    EXPECT_THROW(ClausulaPesquisa::Predicado(QStringLiteral("OR 1=1 --"), QStringLiteral("x")), std::invalid_argument);
}

TEST(ClausulaPesquisaTest, ConditionQuotesTheColumnAndCasesOnlyAToZ)
{
    using Caixa = ClausulaPesquisa::Caixa;
    // The column name goes in double quotes and a quote within it is doubled, so A"B becomes
    // "A""B". Only plain letters of the value change case: "ção-b" turns into "çãO-B".
    EXPECT_EQ(ClausulaPesquisa::Condicao(QString::fromUtf8("Código"), Caixa::Maiuscula, "Iniciado",
                                         QString::fromUtf8("ção-b")),
              QString::fromUtf8("WHERE UPPER(\"Código\") LIKE 'çãO-B%' "));
    EXPECT_EQ(ClausulaPesquisa::Condicao(QStringLiteral("A\"B"), Caixa::Minuscula, "=", QString::fromUtf8("ÁB")),
              QString::fromUtf8("WHERE LOWER(\"A\"\"B\") = 'Áb' "));
    EXPECT_EQ(ClausulaPesquisa::Condicao(QStringLiteral("X"), Caixa::Identica, "<", QStringLiteral("aB")),
              QStringLiteral("WHERE \"X\" < 'aB' "));
}

TEST(ClausulaPesquisaTest, ConditionAndOrderReplaceTheirLinesAtTheMarkers)
{
    QStringList lines{"SELECT * FROM (", "SELECT 1 AS A FROM DUAL", ")", ClausulaPesquisa::MarcadorWhere,
                      ClausulaPesquisa::MarcadorOrderBy};
    // The order is set first and the condition after it, to show that either call finds its own
    // marker. Repeated calls replace the line below the marker, so one WHERE and one ORDER BY
    // remain.
    ClausulaPesquisa::SubstituiOrdem(lines, QStringLiteral("A"));
    ClausulaPesquisa::InsereCondicao(lines, QStringLiteral("WHERE \"A\" = '1' "));
    // The value contains text like an ORDER BY marker; the next call must still write its line
    // under the real one.
    ClausulaPesquisa::InsereCondicao(lines, QStringLiteral("WHERE \"A\" = '/* Clausula ORDER BY */' "));
    ClausulaPesquisa::SubstituiOrdem(lines, QStringLiteral("B"));
    ClausulaPesquisa::InsereCondicao(lines, QStringLiteral("WHERE \"A\" = '2' "));
    EXPECT_EQ(lines, QStringList({"SELECT * FROM (", "SELECT 1 AS A FROM DUAL", ")", ClausulaPesquisa::MarcadorWhere,
                                  "WHERE \"A\" = '2' ", ClausulaPesquisa::MarcadorOrderBy, "ORDER BY \"B\""}));
}

} // namespace
