// Oracle's implicit conversions by the session's national-language settings, and LIKE's case.
#include "dialect_db.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

namespace {

using testsupport::DialectDb;

// Builds a new database file for each test and fills it through run(), so the set-up inserts
// already go through the text-to-date and text-to-number conversions that the tests read back.
class DialectConversions : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<DialectDb>(dir.file("db.sqlite"));
        db->run(QStringLiteral("CREATE TABLE ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) PRIMARY KEY, "
                               "DATA DATE, VALOR NUMBER(15,2), CODIGO VARCHAR2(10))"));
        // '12,5' goes into a NUMBER column as text with a decimal comma and must be stored as
        // 12.5, while '007' goes into a VARCHAR2 and must keep its zeros.
        db->run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO VALUES (1, '10/01/2026', '12,5', '007')"));
        db->run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO VALUES (2, '15/02/2026 10:30:00', 3, '2')"));
        db->run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO VALUES (3, '20/03/2026', 100, '10')"));
    }

    // The condition is pasted into the query as it stands, and ORDER BY 1 fixes the order, so a
    // test can compare the keys with a plain list.
    QStringList keys(const QString& where, const QMap<QString, QVariant>& params = {})
    {
        QStringList out;
        for (const auto& r : db->run(QStringLiteral("SELECT SEQUENCIAL_ROMANEIO FROM ORVEL_VEN.ROMANEIO R WHERE ") + where
                                         + QStringLiteral(" ORDER BY 1"), params))
            out << r.front();
        return out;
    }

    // Declared before db because members are destroyed in reverse order: the connection closes
    // before the directory object goes.
    testsupport::TempDir dir;
    std::unique_ptr<DialectDb> db;
};

TEST_F(DialectConversions, DateLiteralsCompareAsDatesSoOutOfRangeRowsAreExcluded)
{
    // As text, '2026-03-20...' would fall between '01/02/2026' and '28/02/2026'.
    EXPECT_EQ(keys(QStringLiteral("R.DATA BETWEEN '01/02/2026' AND '28/02/2026'")), QStringList{"2"});
    EXPECT_EQ(keys(QStringLiteral("TRUNC(R.DATA) BETWEEN '15/02/2026' AND '15/02/2026'")), QStringList{"2"});
    // The literal means midnight, so row 2, at 10:30 on the same day, is later and counts. The
    // column stands on the right here: conversion must not depend on the side.
    EXPECT_EQ(keys(QStringLiteral("'15/02/2026' < R.DATA")), (QStringList{"2", "3"}));
    EXPECT_EQ(keys(QStringLiteral("DATA IN ('10/01/2026', '20/03/2026')")), (QStringList{"1", "3"}));
    // One bound is in the stored form and the other in the session's form; both must be read as
    // dates.
    EXPECT_EQ(keys(QStringLiteral("TRUNC(R.DATA) BETWEEN :ini AND :fim"),
                   {{"ini", "2026-02-01 00:00:00"}, {"fim", "28/02/2026"}}),
              QStringList{"2"});
    EXPECT_TRUE(db->error(QStringLiteral("SELECT 1 FROM ORVEL_VEN.ROMANEIO WHERE DATA > '31/02/2026'"))
                    .startsWith(QStringLiteral("ORA-01861")));
}

TEST_F(DialectConversions, TextIntoNumberAndDateColumnsUsesTheSessionSettings)
{
    // 12.5 with a point is the stored number as SQLite writes it; the session's comma comes in
    // when the dialect turns a number into text, as with || below.
    EXPECT_EQ(db->value(QStringLiteral("SELECT VALOR FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1")), "12.5");
    EXPECT_EQ(db->value(QStringLiteral("SELECT DATA FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 2")),
              "2026-02-15 10:30:00");
    db->run(QStringLiteral("UPDATE ORVEL_VEN.ROMANEIO R SET R.VALOR = :v, DATA = :d WHERE SEQUENCIAL_ROMANEIO = 3"),
            {{"v", "0,75"}, {"d", "01/04/2026"}});
    EXPECT_EQ(db->run(QStringLiteral("SELECT VALOR, DATA FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 3")).front(),
              (QStringList{"0.75", "2026-04-01 00:00:00"}));
    // The empty string bound to :c reads back as null, as in Oracle, so NVL gives its second
    // argument.
    db->run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO) VALUES (:k, :c)"),
            {{"k", "4"}, {"c", ""}});
    EXPECT_EQ(db->value(QStringLiteral("SELECT NVL(CODIGO, 'nulo') FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 4")),
              "nulo");
    EXPECT_TRUE(db->error(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, VALOR) VALUES (5, 'abc')"))
                    .startsWith(QStringLiteral("ORA-01722")));
}

TEST_F(DialectConversions, SessionSettingsChangeTheConversions)
{
    db->run(QStringLiteral("INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('NLS_DATE_FORMAT', 'YYYY/MM/DD')"));
    db->run(QStringLiteral("INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('NLS_NUMERIC_CHARACTERS', '.,')"));
    EXPECT_EQ(keys(QStringLiteral("DATA < '2026/02/01'")), QStringList{"1"});
    EXPECT_EQ(db->value(QStringLiteral("SELECT TO_CHAR(DATA) || ' ' || 2.5 FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1")),
              "2026/01/10 2.5");
    // Without rows in SESSION_STATE the defaults return: DD/MM/YYYY and a decimal comma.
    db->run(QStringLiteral("DELETE temp.SESSION_STATE"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT DATA || ' ' || 2.5 FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 1")),
              "10/01/2026 2,5");
}

TEST_F(DialectConversions, NumbersComparedWithTextLiteralsCompareAsNumbers)
{
    // As numbers 12.5 and 100 exceed 12.4 and 3 does not; compared as text, '3' would pass and
    // '100' would fail.
    EXPECT_EQ(keys(QStringLiteral("VALOR > '12,4'")), (QStringList{"1", "3"}));
    EXPECT_EQ(keys(QStringLiteral("SEQUENCIAL_ROMANEIO = '2'")), QStringList{"2"});
    // A text column keeps text comparison, as Oracle does for VARCHAR2 against a literal.
    EXPECT_EQ(keys(QStringLiteral("CODIGO = '007'")), QStringList{"1"});
    // The column is known here only by the subquery's quoted, accented alias. Keys 1, 2 and 3 are
    // all below 10; as text '2' and '3' would sort after '10' and the count would be 1.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM (SELECT SEQUENCIAL_ROMANEIO \"Código\" FROM ORVEL_VEN.ROMANEIO) "
                                       "WHERE \"Código\" < '10'")),
              "3");
}

TEST_F(DialectConversions, LikeIsCaseSensitiveAndBoundDatesReadAsSessionText)
{
    db->run(QStringLiteral("CREATE TABLE ORVEL.ORVEL_SESSION (NAME VARCHAR2(60), C_VALUE VARCHAR2(200), N_VALUE NUMBER)"));
    db->run(QStringLiteral("INSERT INTO orvel.orvel_session VALUES ('*BDE*LANGUAGE', '3', 1)"));
    db->run(QStringLiteral("INSERT INTO orvel.orvel_session VALUES ('*bde*OTHER', 'x', 2)"));
    db->run(QStringLiteral("INSERT INTO orvel.orvel_session VALUES ('KEEP', 'y', 3)"));
    // SQLite's own LIKE ignores ASCII case by default and would also match '*bde*OTHER'. The
    // asterisks are plain characters; % is the wildcard.
    const auto rows = db->run(QStringLiteral("select * from orvel.orvel_session where name like '*BDE*%' order by n_value"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front().front(), "*BDE*LANGUAGE");
    db->run(QStringLiteral("delete orvel.orvel_session where name like '*BDE*%'"));
    EXPECT_EQ(db->value(QStringLiteral("select count(*) from orvel.orvel_session")), "2");

    EXPECT_EQ(db->value(QStringLiteral("SELECT :ini || ' à ' || :fim FROM DUAL"),
                        {{"ini", "2026-02-01 00:00:00"}, {"fim", "2026-02-28 00:00:00"}}),
              "01/02/2026 à 28/02/2026");
}

} // namespace
