// The rewriter's tokenizer: literals, quoted names, comments and parameter markers.
#include "dialect_db.h"

#include "platform/error/database_error.h"
#include "platform/data/dialect/translator.h"

#include <gtest/gtest.h>

using data::dialect::parameterNames;

namespace {

// Checks how SQL text is read: which colon names are parameters, what passes through unchanged,
// how parameters become placeholders and what is refused. parameterNames works on the text alone,
// whereas translate needs a catalog, so this helper takes one from an in-memory database built on
// the first call and shared by later ones.
QList<data::dialect::Statement> translate(const QString& sql)
{
    static testsupport::DialectDb db(QStringLiteral(":memory:"));
    return data::dialect::translate(sql, db.catalog());
}

} // namespace

// A name is listed once, in its first spelling, whatever its case later: :empresa and :EMPRESA
// give empresa. An unterminated literal runs to the end of the text, so the :x in it is no
// parameter.
TEST(DialectTokenizer, ParameterNamesSkipLiteralsCommentsAndQuotedNames)
{
    const struct {
        const char* sql;
        QStringList names;
    } cases[] = {
        {"select * from t where a = :empresa and b = :EMPRESA", {"empresa"}},
        {"select ':not_me', 'it''s :no' from t where x = :yes", {"yes"}},
        {"select \"col:x\" from t -- :comment\n where y = :1 /* :block */ and z = :2", {"1", "2"}},
        {"BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;", {"empresa"}},
        {"select a||':b' from t where c=:c||'x'", {"c"}},
        {"select 'unterminated :x", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(parameterNames(QString::fromUtf8(c.sql)), c.names) << c.sql;
}

TEST(DialectTokenizer, LiteralsQuotedNamesAndCommentsPassThroughUntouched)
{
    // Each literal, quoted name and comment holds something that would be rewritten or bound
    // elsewhere, such as sysdate, a schema-qualified name or :x.
    const QString sql = QStringLiteral(
        "SELECT * FROM (\nSELECT 'it''s || :x ORVEL.PKG' AS \"Código\", nvl(a, 'sysdate') b FROM t\n)\n"
        "/* Clausula WHERE */\n-- ORVEL_FIS.EMPRESA :y\n/* Clausula ORDER BY */");
    const auto out = translate(sql);
    ASSERT_EQ(out.size(), 1);
    const QString s = out.front().sql;
    EXPECT_TRUE(s.contains(QStringLiteral("'it''s || :x ORVEL.PKG'"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("\"Código\""))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("'sysdate'"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("/* Clausula WHERE */"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("-- ORVEL_FIS.EMPRESA :y\n"))) << s.toStdString();
    EXPECT_TRUE(out.front().parameters.isEmpty());
}

// Numbers follow first appearance: both spellings of CODIGO_EMPRESA share ?1 and the two uses of x
// share ?2. The ':x' in quotes stays a literal, so ?2 is counted twice and not three times.
TEST(DialectTokenizer, ParametersBecomeNumberedPlaceholdersOneValuePerName)
{
    const auto out = translate(QStringLiteral(
        "SELECT 1 FROM DUAL WHERE NVL(:CODIGO_EMPRESA, 0) = :x AND :codigo_empresa IS NULL AND ':x' = :x"));
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out.front().parameters, (QStringList{"CODIGO_EMPRESA", "x"}));
    EXPECT_EQ(out.front().sql.count(QStringLiteral("?1")), 2);
    EXPECT_EQ(out.front().sql.count(QStringLiteral("?2")), 2);
}

// Text with nothing but a comment is an error and not an empty list. Blocks with declarations,
// assignments or IF are refused as well.
TEST(DialectTokenizer, EmptyOrUnsupportedTextIsRefused)
{
    EXPECT_THROW(translate(QStringLiteral("  -- nothing\n")), data::DatabaseError);
    EXPECT_THROW(translate(QStringLiteral("DECLARE x NUMBER; BEGIN NULL; END;")), data::DatabaseError);
    EXPECT_THROW(translate(QStringLiteral("BEGIN x := 1; END;")), data::DatabaseError);
    EXPECT_THROW(translate(QStringLiteral("BEGIN IF 1 = 1 THEN NULL; END IF; END;")), data::DatabaseError);
}
