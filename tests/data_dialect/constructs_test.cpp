// Oracle constructs run on SQLite with Oracle's results.
#include "dialect_db.h"
#include "platform/data/dialect/own_tables_scope.h"

#include "platform/error/database_error.h"

#include "tests/support/temp_dir.h"

#include <QDateTime>

#include <gtest/gtest.h>

namespace {

using testsupport::DialectDb;

// Runs Oracle SQL through DialectDb on a SQLite file and compares the cells' text, the column
// names or the error with what Oracle would give. SetUp builds the same small ROMANEIO table for
// each test, through the same path as the statements being tested, so a fault in DDL or INSERT
// handling shows up across the whole suite. Tests may change rows freely, because googletest makes
// a new fixture for each one. Many expected values rest on the three seeded rows, so a change to
// the seed has to be followed through the tests.
class DialectConstructs : public ::testing::Test {
protected:
    // Seeds 120 (company 1, weight 10.5, 'primeiro'), 121 (company 1, null weight, 'segundo') and
    // 122 (company 2, weight 3, null note). The nulls sit in different rows and columns so that
    // sorting, sums and NVL each have one to meet.
    void SetUp() override
    {
        db = std::make_unique<DialectDb>(dir.file("db.sqlite"));
        // The DDL keeps clauses SQLite does not know, such as TABLESPACE and VARCHAR2(200 BYTE),
        // so the table exists only if they are translated. STATUS and CRIADO have defaults and are
        // left out of the inserts below, which leaves the defaults to fill them.
        db->run(QStringLiteral(
            "CREATE TABLE ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) NOT NULL PRIMARY KEY, "
            "CODIGO_EMPRESA NUMBER(4) NOT NULL, DATA DATE, PESO NUMBER(15,3), OBSERVACOES VARCHAR2(200 BYTE), "
            "STATUS CHAR(1) DEFAULT 'P', CRIADO DATE DEFAULT SYSDATE) TABLESPACE USERS"));
        // The index name carries a schema and the statement ends in TABLESPACE, neither of which
        // SQLite takes in this form.
        db->run(QStringLiteral("CREATE INDEX ORVEL_VEN.IX_ROMANEIO_DATA ON ORVEL_VEN.ROMANEIO (DATA) TABLESPACE X"));
        // Dates are written both in the session's DD/MM/YYYY form and as ISO text with a time.
        // Only row 121 has a time of day, which matters to tests that truncate or compare dates.
        const char* rows[] = {
            "INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PESO, OBSERVACOES) "
            "VALUES (120, 1, '05/02/2026', 10.5, 'primeiro')",
            "INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PESO, OBSERVACOES) "
            "VALUES (121, 1, '2026-02-20 14:30:00', NULL, 'segundo')",
            "INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA, PESO, OBSERVACOES) "
            "VALUES (122, 2, '01/03/2026', 3, NULL)",
        };
        for (const char* r : rows) db->run(QString::fromUtf8(r));
    }

    // The rows of a query joined by '|', cells by ',', or the error it gave.
    QString rowsOf(const char* sql)
    {
        // If run throws, no row has been added yet, so the result is the message alone. A failed
        // query then shows its error in the comparison instead of ending the test.
        QStringList rows;
        try {
            for (const QStringList& row : db->run(QString::fromUtf8(sql))) rows << row.join(u',');
        } catch (const data::DatabaseError& e) {
            rows << e.message();
        }
        return rows.join(u'|');
    }

    // Declared before db so that it is destroyed after it: the directory must outlive the database
    // file opened inside it.
    testsupport::TempDir dir;
    // Held by pointer because it is created in SetUp, once dir can supply the path.
    std::unique_ptr<DialectDb> db;
};

// Evaluates each expression on its own over DUAL, so the result depends on the translation and the
// functions rather than on table data or column types.
TEST_F(DialectConstructs, ExpressionsGiveOracleResults)
{
    // Some results worth tracing: SUBSTR treats start 0 as 1, so 'ABCDEF' from 0 for 2 gives AB.
    // ROUND(1.005, 2) gives 1.01 although the nearest double lies just below 1.005, and 4.35 * 100
    // must not truncate to 434. MONTHS_BETWEEN counts 28/02 and 31/01 as one whole month, both
    // being month ends, while 02/02 against 01/01 is 1 + 1/31, or 1.03225806451613. ADD_MONTHS
    // clips 31/01 plus one month to 28/02.
    const struct {
        // Must stand without a table, since it is placed directly into SELECT ... FROM DUAL.
        const char* expression;
        // The value as text, with <null> for a null. The form shows the number's kind too: 6 / 3
        // is expected as 2.0 because division yields a real, while MOD(7, 3) stays the integer 1.
        const char* expected;
    } cases[] = {
        {"NVL(NULL, 7)", "7"},
        {"NVL('', 'vazio')", "vazio"},
        {"DECODE(2, 1, 'um', 2, 'dois', 'outro')", "dois"},
        {"DECODE(9, 1, 'um', 2, 'dois', 'outro')", "outro"},
        {"DECODE(9, 1, 'um')", "<null>"},
        {"DECODE(NULL, NULL, 'nulo', 'x')", "nulo"},
        {"DECODE(NVL(NULL, 0), 0, 'todas', 5)", "todas"},
        {"TO_CHAR(12.5)", "12,5"},
        {"TO_CHAR(0.25)", ",25"},
        {"TO_CHAR(TO_DATE('2026-02-05 08:09:10', 'YYYY-MM-DD HH24:MI:SS'), 'DD/MM/YYYY HH24:MI:SS')", "05/02/2026 08:09:10"},
        // Names take the letter case of the element as spelled.
        {"TO_CHAR(TO_DATE('02/03/2026', 'DD/MM/YYYY'), 'FMDay, DD \"de\" Month')", "Segunda-feira, 2 de Março"},
        {"TO_CHAR(TO_DATE('02/03/2026', 'DD/MM/YYYY'), 'dy mon MONTH')", "seg mar MARÇO    "},
        {"TO_CHAR(TO_DATE('05/02/2026', 'DD/MM/YYYY'), 'DD \"de\" MON YY')", "05 de FEV 26"},
        {"TO_DATE('05/02/2026')", "2026-02-05 00:00:00"},
        {"TO_DATE('05/02/2026 13:45', 'DD/MM/YYYY HH24:MI')", "2026-02-05 13:45:00"},
        // Two-digit years in this century: 00-49 are 20xx, 50-99 are 19xx.
        {"TO_DATE('01/01/50', 'DD/MM/RR')", "1950-01-01 00:00:00"},
        {"TO_DATE('01/01/49', 'DD/MM/RR')", "2049-01-01 00:00:00"},
        // The session's DD/MM/YYYY takes two digits as the year they write, as Oracle does.
        {"TO_DATE('01/01/50')", "0050-01-01 00:00:00"},
        {"TO_DATE('01/01/49')", "0049-01-01 00:00:00"},
        {"TO_NUMBER('12,5') * 2", "25.0"},
        {"TO_NUMBER('1.234,5', '9G999D9')", "1234.5"},
        {"TRUNC(TO_DATE('05/02/2026 13:45', 'DD/MM/YYYY HH24:MI'))", "2026-02-05 00:00:00"},
        {"TRUNC(TO_DATE('05/02/2026', 'DD/MM/YYYY'), 'MM')", "2026-02-01 00:00:00"},
        {"TRUNC(TO_DATE('05/02/2026 13:45', 'DD/MM/YYYY HH24:MI'), 'YYYY')", "2026-01-01 00:00:00"},
        {"TRUNC(TO_DATE('29/02/2024 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), 'year')", "2024-01-01 00:00:00"},
        {"TRUNC(TO_DATE('29/02/2024 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), 'dd')", "2024-02-29 00:00:00"},
        {"TRUNC(TO_DATE('31/12/2026 23:59:59', 'DD/MM/YYYY HH24:MI:SS'), 'Mon')", "2026-12-01 00:00:00"},
        {"TRUNC(TO_DATE('05/02/2026 13:45', 'DD/MM/YYYY HH24:MI'), 'HH24')", "2026-02-05 13:00:00"},
        {"TRUNC('2026-02-05T13:45:10', 'MM')", "2026-02-01 00:00:00"},
        {"TRUNC('2026-02-05', 'YYYY')", "2026-01-01 00:00:00"},
        {"TRUNC(-12.78)", "-12"},
        {"TRUNC(12.789, 2)", "12.78"},
        {"SUBSTR('ABCDEF', 0, 2)", "AB"},
        {"SUBSTR('ABCDEF', 1, 2)", "AB"},
        {"SUBSTR('ABCDEF', -3)", "DEF"},
        {"SUBSTR('ABCDEF', -2, 1)", "E"},
        {"SUBSTR('ABC', 5)", "<null>"},
        {"'a' || NULL || 'b'", "ab"},
        {"NULL || NULL", "<null>"},
        {"'' || ''", "<null>"},
        {"'n' || 12.5", "n12,5"},
        {"CAST('abcdef' AS VARCHAR2(3))", "abc"},
        {"CAST('12,5' AS NUMBER(5,0))", "13"},
        {"CASE WHEN 1 = 1 THEN 'x' END || 'y'", "xy"},
        {"UPPER('ação')", "AÇÃO"},
        {"LPAD('7', 3, '0')", "007"},
        {"REPLACE('a-b-c', '-')", "abc"},
        {"MOD(7, 3)", "1"},
        {"7 / 2 * 2 - 1 / 4", "6.75"},
        {"TRUNC(7 / 2)", "3"},
        {"NVL(NULL, 1) / 8", "0.125"},
        {"INSTR('ABCABC', 'C', 1, 2)", "6"},
        {"LENGTH('')", "<null>"},
        // Rounding works on the decimal the user wrote, not on its binary neighbour.
        {"ROUND(1.005, 2)", "1.01"},
        {"ROUND(0.285, 2)", "0.29"},
        {"TRUNC(4.35 * 100)", "435"},
        {"ROUND(-2.5)", "-3"},
        {"ROUND(1234.5678, -2)", "1200"},
        {"TRUNC(TO_NUMBER('1,999'), 2)", "1.99"},
        {"ROUND(9007199254740993)", "9007199254740993"},
        // Arithmetic: precedence, decimal division, text numbers by the session's decimal character.
        {"1 + 2 * 3 - 4 / 8", "6.5"},
        {"- 2 - -3", "1"},
        {"'1,5' + 1", "2.5"},
        {"2 * '0,5'", "1.0"},
        {"'1,5' * '2' * 2", "6.0"},
        {"- '0,5' * 4 + 1", "-1.0"},
        {"- '1,5' + 1", "-0.5"},
        {"- - '1,5'", "1.5"},
        {"6 / 3", "2.0"},
        {"NULL + 1", "<null>"},
        // Date arithmetic: days (fractions are hours), and date minus date in days.
        {"TO_DATE('05/02/2026 13:45', 'DD/MM/YYYY HH24:MI') + 1", "2026-02-06 13:45:00"},
        {"TO_DATE('05/02/2026', 'DD/MM/YYYY') + 1 / 24", "2026-02-05 01:00:00"},
        {"1 + TO_DATE('05/02/2026', 'DD/MM/YYYY') - 0.5", "2026-02-05 12:00:00"},
        {"TO_DATE('06/02/2026 12:00', 'DD/MM/YYYY HH24:MI') - TO_DATE('05/02/2026', 'DD/MM/YYYY')", "1.5"},
        {"TRUNC(TO_DATE('06/02/2026 12:00', 'DD/MM/YYYY HH24:MI')) - 1", "2026-02-05 00:00:00"},
        {"TO_CHAR(TO_DATE('28/02/2026', 'DD/MM/YYYY') + 1, 'DD/MM/YYYY')", "01/03/2026"},
        // EXTRACT, TRIM ... FROM, month arithmetic.
        {"EXTRACT(YEAR FROM TO_DATE('05/02/2026', 'DD/MM/YYYY'))", "2026"},
        {"EXTRACT(month FROM TO_DATE('05/02/2026', 'DD/MM/YYYY'))", "2"},
        {"EXTRACT(DAY FROM TO_DATE('05/02/2026', 'DD/MM/YYYY'))", "5"},
        {"TRIM(LEADING '0' FROM '00120')", "120"},
        {"TRIM(TRAILING '0' FROM '00120')", "0012"},
        {"TRIM(BOTH '0' FROM '00120')", "12"},
        {"TRIM('0' FROM '0100')", "1"},
        {"TRIM(LEADING FROM '  a ')", "a "},
        {"TRIM('  a ')", "a"},
        {"ADD_MONTHS(TO_DATE('31/01/2026', 'DD/MM/YYYY'), 1)", "2026-02-28 00:00:00"},
        {"ADD_MONTHS(TO_DATE('15/03/2026', 'DD/MM/YYYY'), -14)", "2025-01-15 00:00:00"},
        {"MONTHS_BETWEEN(TO_DATE('15/03/2026', 'DD/MM/YYYY'), TO_DATE('15/01/2026', 'DD/MM/YYYY'))", "2"},
        {"MONTHS_BETWEEN(TO_DATE('28/02/2026', 'DD/MM/YYYY'), TO_DATE('31/01/2026', 'DD/MM/YYYY'))", "1"},
        {"MONTHS_BETWEEN(TO_DATE('02/02/2026', 'DD/MM/YYYY'), TO_DATE('01/01/2026', 'DD/MM/YYYY'))", "1.03225806451613"},
        {"LAST_DAY(TO_DATE('10/02/2024', 'DD/MM/YYYY'))", "2024-02-29 00:00:00"},
        // Regular expressions.
        {"REGEXP_SUBSTR('NF 123-45', '[0-9]+')", "123"},
        {"REGEXP_SUBSTR('NF 123-45', '[0-9]+', 1, 2)", "45"},
        {"REGEXP_SUBSTR('NF 123-45', 'x')", "<null>"},
        {"REGEXP_REPLACE('a1b22c', '[0-9]+', '#')", "a#b#c"},
        {"REGEXP_REPLACE('a1b22c', '[0-9]+', '#', 1, 2)", "a1b#c"},
        {"REGEXP_REPLACE('joao silva', '(\\w+) (\\w+)', '\\2, \\1')", "silva, joao"},
        {"CASE WHEN REGEXP_LIKE('ABC', '^a', 'i') THEN 'sim' ELSE 'nao' END", "sim"},
        {"CASE WHEN REGEXP_LIKE('ABC', '^a') THEN 'sim' ELSE 'nao' END", "nao"},
    };
    // EXPECT rather than ASSERT lets the remaining expressions be compared after a mismatch.
    for (const auto& c : cases) {
        // The expression is decoded as UTF-8 because some cases hold accented letters, such as
        // UPPER('ação').
        const QString sql = QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(c.expression));
        EXPECT_EQ(db->value(sql).toStdString(), c.expected) << c.expression;
    }
}

// D and G write the session's decimal and group characters; '.' and ',' are a point and a comma
// whatever the session says. Under the Brazilian characters and under a blank group separator,
// which is neither of them.
TEST_F(DialectConstructs, NumberMasksWriteTheSessionsCharactersOnlyForDAndG)
{
    // A mask without FM keeps a place for the sign, so '09' writes 1 as a blank and 01. The value
    // 123 does not fit two digits and fills all three places with #, and -5 under '999' is padded
    // to four characters. FM removes the padding, which is why 1234.5 comes out as 1.234,50 with
    // no leading blank.
    const struct {
        const char* expression;
        const char* brazilian;   // decimal ',', group '.'
        const char* blankGroup;  // decimal ',', group ' '
    } cases[] = {
        {"TO_CHAR(1, '09')", " 01", " 01"},
        {"TO_CHAR(7, '00')", " 07", " 07"},
        {"TO_CHAR(123, '09')", "###", "###"},
        {"TO_CHAR(-5, '999')", "  -5", "  -5"},
        {"TO_CHAR(1234.5, 'FM9G999D00')", "1.234,50", "1 234,50"},
        {"TO_CHAR(0.5, 'FM990D99')", "0,5", "0,5"},
        {"TO_CHAR(1234.5, '9999.99')", " 1234.50", " 1234.50"},
        {"TO_CHAR(1234.5, '9,999.99')", " 1,234.50", " 1,234.50"},
    };
    // Each string holds the decimal character first and the group character second, the order
    // NLS_NUMERIC_CHARACTERS uses.
    for (const char* characters : {",.", ", "}) {
        // Clears the session's settings before writing the new one, so the second pass does not
        // find the row left by the first. The statement has no FROM, as Oracle allows.
        db->run(QStringLiteral("DELETE temp.SESSION_STATE"));
        db->run(QStringLiteral("INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('NLS_NUMERIC_CHARACTERS', :c)"),
                {{"c", QString::fromLatin1(characters)}});
        // The second character is the group separator; a point there selects the Brazilian column
        // of expected values, a blank the other.
        const bool brazilian = characters[1] == '.';
        for (const auto& c : cases) {
            const QString sql = QStringLiteral("SELECT %1 FROM DUAL").arg(QString::fromUtf8(c.expression));
            // Both the expression and the characters are reported, since the same expression runs
            // once under each setting.
            EXPECT_EQ(db->value(sql).toStdString(), brazilian ? c.brazilian : c.blankGroup)
                << c.expression << " with '" << characters << "'";
        }
    }
}

// Checks that a column declared DATE is enough for + and - to count in days, without a TO_DATE in
// the expression to mark the operand as a date.
TEST_F(DialectConstructs, DateColumnsTakeOracleDateArithmetic)
{
    // CRIADO was filled from SYSDATE, so it gets a fixed value here to make the differences
    // predictable.
    db->run(QStringLiteral("UPDATE ORVEL_VEN.ROMANEIO SET CRIADO = '06/02/2026 18:00:00' WHERE SEQUENCIAL_ROMANEIO = 120"));
    const auto rows = db->run(QStringLiteral(
        "SELECT R.DATA + 0.5, R.CRIADO - R.DATA, R.DATA - 1, TRUNC(R.CRIADO) - R.DATA\n"
        "  FROM ORVEL_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = 120"));
    // Stops the test before rows[0] is read if the query returned nothing.
    ASSERT_EQ(rows.size(), 1u);
    // From 05/02 at midnight to 06/02 at 18:00 is one day and 18/24, hence 1.75. Truncating CRIADO
    // first drops the 18 hours and leaves 1.0, written as a real because a date difference may
    // hold a fraction.
    EXPECT_EQ(rows[0], (QStringList{"2026-02-05 12:00:00", "1.75", "2026-02-04 00:00:00", "1.0"}));
    // A unit that changes from row to row.
    EXPECT_EQ(rowsOf("SELECT TRUNC(DATA, DECODE(SEQUENCIAL_ROMANEIO, 121, 'MM', 'YYYY')) FROM ORVEL_VEN.ROMANEIO ORDER BY 1"),
              "2026-01-01 00:00:00|2026-01-01 00:00:00|2026-02-01 00:00:00");
    // A date compared with text after arithmetic still reads the text as a date.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM ORVEL_VEN.ROMANEIO WHERE DATA + 1 = '06/02/2026'")), "1");
}

// Translates a statement, fills the cache with others, then translates it again and compares the
// two results. A translation that depended on leftover state, or a cache that returned another
// statement's entry, would show as a difference.
TEST_F(DialectConstructs, AStatementPushedOutOfTheTranslationCacheTranslatesAlikeAgain)
{
    // The text mixes date formatting, concatenation, NVL, a named parameter and a date compared
    // with text, so that several rewriting steps have to repeat exactly.
    const QString sql = QStringLiteral(
        "SELECT TO_CHAR(R.DATA, 'DD/MM/YYYY') || ' ' || NVL(R.OBSERVACOES, :VAZIO) FROM ORVEL_VEN.ROMANEIO R "
        "WHERE TRUNC(R.DATA) = '05/02/2026'");
    // Kept as a list of its own, so it stays valid for comparison whatever happens to the cache
    // entry.
    const QList<data::dialect::Statement> first = data::dialect::translate(sql, db->catalog());
    // Every k makes a different text, so the loop adds as many new statements as the cache has
    // entries. With fewer of them the first translation could still be cached, and the comparison
    // below would prove nothing.
    for (qsizetype k = 0; k < data::dialect::kTranslationCacheEntries; ++k)
        data::dialect::translate(QStringLiteral("SELECT %1 FROM DUAL").arg(k), db->catalog());
    const QList<data::dialect::Statement> again = data::dialect::translate(sql, db->catalog());
    // The sizes must agree before the loop indexes both lists by the same k.
    ASSERT_EQ(again.size(), first.size());
    for (qsizetype k = 0; k < first.size(); ++k) {
        EXPECT_EQ(again[k].sql, first[k].sql);
        // Parameters are compared along with the SQL, because equal text with parameters in
        // another order would bind values to the wrong places.
        EXPECT_EQ(again[k].parameters, first[k].parameters);
    }
    // Also runs the statement: only row 120 falls on 05/02/2026. Its note is not null, so the
    // value bound to VAZIO is supplied but does not appear in the result.
    EXPECT_EQ(db->value(sql, {{QStringLiteral("VAZIO"), QStringLiteral("-")}}), "05/02/2026 primeiro");
}

// SQLite does not accept DISTINCT inside a window aggregate, so the translation has to reach the
// count some other way while keeping one output row for each input row.
TEST_F(DialectConstructs, CountDistinctOverAPartition)
{
    // Repeats the weight of row 120 in the same company, so a plain count and a distinct count
    // differ.
    db->run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PESO) VALUES (123, 1, 10.5)"));
    db->run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PESO) VALUES (124, 1, 7)"));
    db->run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, PESO) VALUES (125, 3, NULL)"));
    // Company 1 holds 10.5 twice, 7 and a null: two distinct weights; company 3 only a null.
    const auto rows = db->run(QStringLiteral(
        "SELECT R.SEQUENCIAL_ROMANEIO, COUNT(DISTINCT R.PESO) OVER (PARTITION BY R.CODIGO_EMPRESA) PESOS,\n"
        " COUNT(DISTINCT CODIGO_EMPRESA) OVER () EMPRESAS, COUNT(DISTINCT NVL(R.PESO, 0)) OVER (PARTITION BY CODIGO_EMPRESA) + 1 MAIS\n"
        " FROM ORVEL_VEN.ROMANEIO R ORDER BY 1"));
    // COUNT skips nulls, but NVL turns them into a 0 that counts. Company 1 therefore has 2
    // distinct weights in PESOS and 3 values (10.5, 7 and 0) in MAIS, plus 1 gives 4. Company 3
    // goes from 0 weights to 1 value, plus 1 gives 2. EMPRESAS has an empty OVER and sees
    // companies 1, 2 and 3 in every row.
    std::vector<QStringList> expected = {{"120", "2", "3", "4"}, {"121", "2", "3", "4"}, {"122", "1", "3", "2"},
                                         {"123", "2", "3", "4"}, {"124", "2", "3", "4"}, {"125", "0", "3", "2"}};
    EXPECT_EQ(rows, expected);
    // However the count is rewritten, the unaliased column must still be named after the text the
    // user wrote, in capitals and without blanks.
    EXPECT_EQ(db->columnNames(QStringLiteral("SELECT COUNT(DISTINCT PESO) OVER (PARTITION BY CODIGO_EMPRESA) FROM ORVEL_VEN.ROMANEIO")),
              QStringList{QStringLiteral("COUNT(DISTINCTPESO)OVER(PARTITIONBYCODIGO_EMPRESA)")});
}

// Brackets the database's clock between two readings of the local clock, since the exact value of
// SYSDATE cannot be known in advance.
TEST_F(DialectConstructs, SysdateIsLocalTimeToTheSecondAndUserIsTheConnectionsUpperCase)
{
    // One second of slack allows for SYSDATE dropping the fraction of the second.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    const QString now = db->value(QStringLiteral("select SYSDATE \"Data\" from dual"));
    const QDateTime read = QDateTime::fromString(now, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The format has no fraction and no zone, so text carrying either fails here rather than in
    // the comparisons below.
    ASSERT_TRUE(read.isValid()) << now.toStdString();
    // Cuts the lower bound to a whole second. Starting at 10:00:05.700, the bound is 10:00:04.000,
    // and a SYSDATE of 10:00:05 passes.
    EXPECT_GE(read, before.addMSecs(-before.time().msec()));
    // The clock is read again here, after the query, so a slow run cannot push SYSDATE past the
    // upper bound.
    EXPECT_LE(read, QDateTime::currentDateTime());
    EXPECT_EQ(db->value(QStringLiteral("SELECT USER FROM DUAL")), QStringLiteral("TESTER"));
}

// Reads back columns of row 120 to see what the translated DDL did with its defaults and types.
TEST_F(DialectConstructs, DefaultsAndTypesFromOracleDdl)
{
    // SetUp gave no STATUS, so the P can only come from the column's DEFAULT.
    EXPECT_EQ(db->value(QStringLiteral("SELECT STATUS FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 120")), "P");
    // CRIADO comes from DEFAULT SYSDATE and differs from run to run, so only its format is
    // checked.
    const QString created = db->value(QStringLiteral("SELECT CRIADO FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 120"));
    EXPECT_TRUE(QDateTime::fromString(created, QStringLiteral("yyyy-MM-dd HH:mm:ss")).isValid()) << created.toStdString();
    // The row was inserted with '05/02/2026'. The DATE column stores it as a full timestamp at
    // midnight, the form that later comparisons and arithmetic rely on.
    EXPECT_EQ(db->value(QStringLiteral("SELECT DATA FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 120")),
              "2026-02-05 00:00:00");
}

// SQLite treats null as smaller than any value and Oracle as larger, so an untranslated ORDER BY
// would put nulls at the opposite end in both directions.
TEST_F(DialectConstructs, NullsSortLastAscendingAndFirstDescending)
{
    // Takes the first cell of each row, in order; the queries below select a single column.
    auto column = [&](const QString& sql) {
        QStringList out;
        for (const auto& r : db->run(sql)) out << r.front();
        return out;
    };
    // 3 before 10.5 also shows a numeric sort: compared as text, 10.5 would come first.
    EXPECT_EQ(column(QStringLiteral("SELECT PESO FROM ORVEL_VEN.ROMANEIO ORDER BY PESO")),
              (QStringList{"3", "10.5", "<null>"}));
    EXPECT_EQ(column(QStringLiteral("SELECT PESO FROM ORVEL_VEN.ROMANEIO ORDER BY PESO DESC")),
              (QStringList{"<null>", "10.5", "3"}));
    // An explicit NULLS FIRST must win over the default placement, here with the sort column given
    // by position.
    EXPECT_EQ(column(QStringLiteral("SELECT OBSERVACOES FROM ORVEL_VEN.ROMANEIO ORDER BY 1 NULLS FIRST")),
              (QStringList{"<null>", "primeiro", "segundo"}));
}

// Checks the order inside the aggregate, the separator, and the CAST that cuts the finished list
// to a length.
TEST_F(DialectConstructs, ListaggOrdersWithinGroupAndCastsToText)
{
    db->run(QStringLiteral("CREATE TABLE ORVEL_VEN.TELEFONE_ENTIDADE (ID_ENTIDADE NUMBER, TIPO VARCHAR2(2), NUMERO VARCHAR2(20))"));
    // The rows are inserted out of order, so a list built in insertion order would not match. The
    // XX row is left out by the filter of the first query and included in the second.
    for (const char* v : {"(1,'CO','333')", "(1,'PR','111')", "(1,'XX','999')", "(1,'PR','222')", "(2,'PR','555')"})
        db->run(QStringLiteral("INSERT INTO ORVEL_VEN.TELEFONE_ENTIDADE VALUES %1").arg(QLatin1String(v)));
    // TIPO DESC puts PR before CO, and NUMERO orders within each type, giving 111 / 222 / 333 for
    // entity 1. VARCHAR2(9) keeps the first nine characters, which leaves 111 / 222.
    const auto rows = db->run(QStringLiteral(
        "SELECT T.ID_ENTIDADE, CAST(LISTAGG(T.NUMERO, ' / ') WITHIN GROUP (ORDER BY T.TIPO DESC, T.NUMERO) AS VARCHAR2(9)) TELEFONES\n"
        "  FROM ORVEL_VEN.TELEFONE_ENTIDADE T WHERE T.TIPO IN ('PR', 'CO') GROUP BY T.ID_ENTIDADE ORDER BY 1"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"1", "111 / 222"}));
    EXPECT_EQ(rows[1], (QStringList{"2", "555"}));
    // With neither CAST nor type filter, the whole list has to appear in descending order.
    const auto full = db->value(QStringLiteral(
        "SELECT LISTAGG(NUMERO, ',') WITHIN GROUP (ORDER BY NUMERO DESC) FROM ORVEL_VEN.TELEFONE_ENTIDADE WHERE ID_ENTIDADE = 1"));
    EXPECT_EQ(full, "999,333,222,111");
}

// Combines a window sum with a row number passed to TO_CHAR, written with blanks before the
// parentheses and none before OVER, to check that spacing does not disturb the translation.
TEST_F(DialectConstructs, WindowFunctionsAndDeliverySequence)
{
    // SUM skips the null weight of row 121, so both rows of company 1 show 10.5. The '00' mask
    // keeps a place for the sign, which gives the leading blank in the sequence.
    const auto rows = db->run(QStringLiteral(
        "SELECT R.SEQUENCIAL_ROMANEIO, SUM(R.PESO) OVER (PARTITION BY R.CODIGO_EMPRESA) TOTAL,\n"
        " TO_CHAR(ROW_NUMBER  ()OVER (PARTITION BY R.CODIGO_EMPRESA ORDER BY R.CODIGO_EMPRESA, R.PESO DESC),'00') SEQ\n"
        " FROM ORVEL_VEN.ROMANEIO R ORDER BY R.SEQUENCIAL_ROMANEIO"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (QStringList{"120", "10.5", " 02"}));
    EXPECT_EQ(rows[1], (QStringList{"121", "10.5", " 01"}));  // null weight first when descending
    EXPECT_EQ(rows[2], (QStringList{"122", "3", " 01"}));
}

// Checks LEFT OUTER JOIN inside a sub-select without an alias, then how UPDATE and DELETE find
// their table under the different ways of naming it.
TEST_F(DialectConstructs, OuterJoinsSubSelectsWithoutAliasAndDeleteWithoutFrom)
{
    db->run(QStringLiteral("CREATE TABLE ORVEL_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60))"));
    // Company 2 is left out on purpose, so row 122 has no match and the join must complete it with
    // a null.
    db->run(QStringLiteral("INSERT INTO ORVEL_FIS.EMPRESA VALUES (1, 'ORVEL ALIMENTOS')"));
    // The outer filter compares a quoted alias of a numeric column with the text '121', so the
    // comparison has to stay numeric through the sub-select. The comments between the clauses must
    // not disturb the parsing.
    const auto rows = db->run(QStringLiteral(
        "SELECT * FROM (\nSELECT R.SEQUENCIAL_ROMANEIO \"Código\", E.RAZAO_SOCIAL \"Empresa\"\n"
        "  FROM ORVEL_VEN.ROMANEIO R LEFT OUTER JOIN ORVEL_FIS.EMPRESA E ON (E.CODIGO_EMPRESA = R.CODIGO_EMPRESA)\n)\n"
        "/* Clausula WHERE */\nWHERE \"Código\" >= '121'\n/* Clausula ORDER BY */\nORDER BY \"Código\""));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (QStringList{"121", "ORVEL ALIMENTOS"}));
    EXPECT_EQ(rows[1], (QStringList{"122", "<null>"}));

    // An unaliased table goes by its bare name in UPDATE and DELETE too; values still convert.
    db->run(QStringLiteral("UPDATE ORVEL_VEN.ROMANEIO SET PESO = '2,5' WHERE ROMANEIO.SEQUENCIAL_ROMANEIO = 122"));
    // The text '2,5' was assigned to a NUMBER column and must be stored as the number 2.5, read
    // with the session's decimal comma.
    EXPECT_EQ(db->value(QStringLiteral("SELECT PESO FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 122")), "2.5");
    // Qualifies the column by schema, table and name in a DELETE without FROM; the next statement
    // does the same job through an alias. Together they remove rows 121 and 122.
    db->run(QStringLiteral("DELETE ORVEL_VEN.ROMANEIO WHERE ORVEL_VEN.ROMANEIO.SEQUENCIAL_ROMANEIO = 121"));
    db->run(QStringLiteral("DELETE ORVEL_VEN.ROMANEIO R WHERE R.CODIGO_EMPRESA = 2"));
    // Lower case and without a WHERE, so it empties the table.
    db->run(QStringLiteral("delete orvel_fis.empresa"));
    // Row 120 is the one left, which shows that neither DELETE lost its condition.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM ORVEL_VEN.ROMANEIO")), "1");
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM ORVEL_FIS.EMPRESA")), "0");
}

// SQLite has no (+) mark, so these queries must be turned into outer joins, with each condition
// kept on the right side of the join.
TEST_F(DialectConstructs, OuterJoinsWrittenWithThePlusMark)
{
    db->run(QStringLiteral("CREATE TABLE ORVEL_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60))"));
    // With company 1 alone present, rows 120 and 121 find a match and row 122 is completed with
    // nulls.
    db->run(QStringLiteral("INSERT INTO ORVEL_FIS.EMPRESA VALUES (1, 'ALFA')"));
    // In the second query the marked LIKE belongs to the join: ALFA does not match 'B%', so row
    // 120 stays with a null name instead of disappearing. The unmarked PESO condition works after
    // the join and removes row 121. In the third, the unmarked IS NULL keeps just the completed
    // row, 122.
    const struct {
        const char* sql;
        const char* rows;  // rows joined by '|', cells by ','
    } cases[] = {
        {"SELECT R.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL FROM ORVEL_VEN.ROMANEIO R, ORVEL_FIS.EMPRESA E\n"
         " WHERE E.CODIGO_EMPRESA(+) = R.CODIGO_EMPRESA ORDER BY 1",
         "120,ALFA|121,ALFA|122,<null>"},
        // The outer table first in FROM, a condition on it alone, another on the inner table only.
        {"SELECT R.SEQUENCIAL_ROMANEIO, E.RAZAO_SOCIAL FROM ORVEL_FIS.EMPRESA E, ORVEL_VEN.ROMANEIO R\n"
         " WHERE R.CODIGO_EMPRESA = E.CODIGO_EMPRESA (+) AND E.RAZAO_SOCIAL(+) LIKE 'B%' AND R.PESO IS NOT NULL ORDER BY 1",
         "120,<null>|122,<null>"},
        // A condition on the outer table without the mark filters the completed rows, as in Oracle.
        {"SELECT ROMANEIO.SEQUENCIAL_ROMANEIO FROM ORVEL_VEN.ROMANEIO, ORVEL_FIS.EMPRESA\n"
         " WHERE EMPRESA.CODIGO_EMPRESA(+) = ROMANEIO.CODIGO_EMPRESA AND EMPRESA.RAZAO_SOCIAL IS NULL",
         "122"},
        {"SELECT COUNT(*) FROM ORVEL_VEN.ROMANEIO R WHERE EXISTS (SELECT 1 FROM ORVEL_FIS.EMPRESA E, ORVEL_VEN.ROMANEIO X\n"
         " WHERE X.SEQUENCIAL_ROMANEIO = R.SEQUENCIAL_ROMANEIO AND E.CODIGO_EMPRESA(+) = X.CODIGO_EMPRESA AND X.DATA BETWEEN '01/01/2026' AND '31/12/2026')",
         "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(rowsOf(c.sql).toStdString(), c.rows) << c.sql;
    // What would not be the same query is refused by name.
    for (const char* refused : {
             "SELECT R.PESO FROM ORVEL_VEN.ROMANEIO R, ORVEL_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA(+) = R.CODIGO_EMPRESA OR R.PESO > 1",
             "SELECT R.PESO FROM ORVEL_VEN.ROMANEIO R, ORVEL_FIS.EMPRESA E WHERE CODIGO_EMPRESA(+) = 1",
             "SELECT * FROM ORVEL_FIS.EMPRESA E, ORVEL_VEN.ROMANEIO R WHERE E.CODIGO_EMPRESA(+) = R.CODIGO_EMPRESA",
             "SELECT R.PESO FROM ORVEL_VEN.ROMANEIO R JOIN ORVEL_FIS.EMPRESA E ON E.CODIGO_EMPRESA(+) = R.CODIGO_EMPRESA",
             "UPDATE ORVEL_VEN.ROMANEIO R SET PESO = 1 WHERE R.CODIGO_EMPRESA(+) = 1",
         }) {
        // Both the code and the mark must appear in the message, so an unrelated syntax error does
        // not pass for a refusal. The refused forms are the mark under OR, on an unqualified
        // column, with SELECT *, inside an ANSI JOIN, and in an UPDATE.
        const QString error = db->error(QString::fromUtf8(refused));
        EXPECT_TRUE(error.startsWith(QStringLiteral("ORA-00900")) && error.contains(QStringLiteral("(+)")))
            << refused << " -> " << error.toStdString();
    }
}

// ROWNUM is given to rows as they pass the WHERE clause, before ORDER BY, so it cannot be replaced
// by a plain LIMIT at the end of the statement.
TEST_F(DialectConstructs, RownumBoundsAndNumbersRowsBeforeSorting)
{
    // ROWNUM = 2 returns nothing: the first candidate gets number 1, fails the test, and the
    // number never moves on. ROWNUM < 9 for company 1 returns its 2 rows, the other condition
    // applying first. In the top-n query the null weight of row 121 sorts first in descending
    // order, so the result is 121 and then 120.
    const struct {
        const char* sql;
        const char* rows;  // rows joined by '|', cells by ','
    } cases[] = {
        {"SELECT COUNT(*) FROM (SELECT 1 FROM ORVEL_VEN.ROMANEIO WHERE ROWNUM <= 2)", "2"},
        {"SELECT COUNT(*) FROM (SELECT 1 FROM ORVEL_VEN.ROMANEIO WHERE CODIGO_EMPRESA = 1 AND ROWNUM < 9)", "2"},
        {"SELECT COUNT(*) FROM (SELECT 1 FROM ORVEL_VEN.ROMANEIO WHERE 1 >= ROWNUM)", "1"},
        {"SELECT COUNT(*) FROM (SELECT 1 FROM ORVEL_VEN.ROMANEIO WHERE ROWNUM = 2)", "0"},
        {"SELECT COUNT(*) FROM (SELECT 1 FROM ORVEL_VEN.ROMANEIO WHERE ROWNUM <= 0)", "0"},
        // The top-n idiom: sort inside, bound outside.
        {"SELECT SEQUENCIAL_ROMANEIO FROM (SELECT * FROM ORVEL_VEN.ROMANEIO ORDER BY PESO DESC) WHERE ROWNUM <= 2",
         "121|120"},
        // As a column: the rows' numbers in the order they come, before ORDER BY sorts them.
        {"SELECT ROWNUM, S FROM (SELECT SEQUENCIAL_ROMANEIO S FROM ORVEL_VEN.ROMANEIO ORDER BY 1 DESC)", "1,122|2,121|3,120"},
        {"SELECT TO_CHAR(ROWNUM, '00') N FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO > 120 AND ROWNUM <= 1", " 01"},
    };
    for (const auto& c : cases) EXPECT_EQ(rowsOf(c.sql).toStdString(), c.rows) << c.sql;
    // Whatever expression stands in for ROWNUM, the result column must keep that name.
    EXPECT_EQ(db->columnNames(QStringLiteral("SELECT ROWNUM FROM ORVEL_VEN.ROMANEIO")), QStringList{QStringLiteral("ROWNUM")});
}

// Covers columns qualified by a table name without an alias, and ORDER BY after a compound select,
// where the sort name refers to the result columns of the first select.
TEST_F(DialectConstructs, TableNamesAndCompoundOrderingResolveAsInOracle)
{
    // OBSERVACOES in both tables: a bare ORDER BY name is then ambiguous to SQLite.
    db->run(QStringLiteral("CREATE TABLE ORVEL_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60), "
                           "OBSERVACOES VARCHAR2(60))"));
    // Both companies exist here, so all three ROMANEIO rows find a match in the joins.
    db->run(QStringLiteral("INSERT INTO ORVEL_FIS.EMPRESA VALUES (1, 'ALFA', NULL)"));
    db->run(QStringLiteral("INSERT INTO ORVEL_FIS.EMPRESA VALUES (2, 'BETA', NULL)"));
    // In the first join the date filter drops row 122, whose date is exactly 01/03/2026. The set
    // operators work from left to right: companies 1 and 2, MINUS 1, leaves 2, and UNION 7 gives 2
    // and 7; grouping the UNION first would give a different result.
    const struct {
        const char* sql;
        const char* rows;  // rows joined by '|', cells by ','
    } cases[] = {
        // A column qualified by the bare name of an unaliased schema table, or by all three parts.
        {"SELECT EMPRESA.RAZAO_SOCIAL FROM ORVEL_FIS.EMPRESA WHERE NVL(EMPRESA.CODIGO_EMPRESA, 0) = 1", "ALFA"},
        {"SELECT ORVEL_FIS.EMPRESA.RAZAO_SOCIAL FROM ORVEL_FIS.EMPRESA WHERE ORVEL_FIS.EMPRESA.CODIGO_EMPRESA = '2'", "BETA"},
        {"SELECT ROMANEIO.SEQUENCIAL_ROMANEIO, EMPRESA.RAZAO_SOCIAL FROM ORVEL_VEN.ROMANEIO\n"
         "  JOIN ORVEL_FIS.EMPRESA ON EMPRESA.CODIGO_EMPRESA = ROMANEIO.CODIGO_EMPRESA WHERE ROMANEIO.DATA < '01/03/2026' ORDER BY 1",
         "120,ALFA|121,ALFA"},
        {"SELECT COUNT(*) FROM ORVEL_VEN.ROMANEIO, ORVEL_FIS.EMPRESA /* lista */ WHERE EMPRESA.CODIGO_EMPRESA = ROMANEIO.CODIGO_EMPRESA",
         "3"},
        {"SELECT EMPRESA.CODIGO_EMPRESA FROM ORVEL_FIS.EMPRESA WHERE EXISTS (SELECT 1 FROM ORVEL_VEN.ROMANEIO\n"
         " WHERE ROMANEIO.CODIGO_EMPRESA = EMPRESA.CODIGO_EMPRESA AND ROMANEIO.PESO IS NULL)",
         "1"},
        // ORDER BY a first-select column name after UNION ALL / MINUS, nulls last as in Oracle.
        {"SELECT R.SEQUENCIAL_ROMANEIO, R.OBSERVACOES FROM ORVEL_VEN.ROMANEIO R JOIN ORVEL_FIS.EMPRESA E\n"
         " ON E.CODIGO_EMPRESA = R.CODIGO_EMPRESA UNION ALL SELECT 0, 'total' FROM DUAL ORDER BY OBSERVACOES",
         "120,primeiro|121,segundo|0,total|122,<null>"},
        {"SELECT R.SEQUENCIAL_ROMANEIO, R.OBSERVACOES FROM ORVEL_VEN.ROMANEIO R, ORVEL_FIS.EMPRESA E\n"
         " WHERE E.CODIGO_EMPRESA = R.CODIGO_EMPRESA UNION ALL SELECT 0, 'total' FROM DUAL ORDER BY OBSERVACOES DESC",
         "122,<null>|0,total|121,segundo|120,primeiro"},
        {"SELECT EMPRESA.CODIGO_EMPRESA FROM ORVEL_FIS.EMPRESA UNION ALL SELECT EMPRESA.CODIGO_EMPRESA FROM ORVEL_FIS.EMPRESA\n"
         "ORDER BY CODIGO_EMPRESA DESC",
         "2|2|1|1"},
        {"SELECT DISTINCT R.CODIGO_EMPRESA FROM ORVEL_VEN.ROMANEIO R, ORVEL_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = R.CODIGO_EMPRESA\n"
         "MINUS SELECT E.CODIGO_EMPRESA FROM ORVEL_FIS.EMPRESA E WHERE E.CODIGO_EMPRESA = 1 UNION SELECT 7 FROM DUAL\n"
         "ORDER BY CODIGO_EMPRESA",
         "2|7"},
    };
    // The query text is printed with a failure, because several cases expect similar rows.
    for (const auto& c : cases) EXPECT_EQ(rowsOf(c.sql).toStdString(), c.rows) << c.sql;
}

// Column names matter to callers that look up fields by name. An unaliased expression takes its
// own source text as the name, in capitals and without blanks or comments, however much the SQL
// underneath is rewritten.
TEST_F(DialectConstructs, ResultColumnsAreNamedAsInOracle)
{
    {
        // The routine table is out of reach of ordinary SQL, so the scope is held just while it is
        // created and filled. The braces end it before the queries below run as plain user
        // statements.
        const data::dialect::OwnTablesScope ownTables;
        db->run(QStringLiteral("CREATE TABLE SYS_ROUTINE(NAME TEXT PRIMARY KEY, KIND TEXT, ARG_COUNT INTEGER, BODY TEXT)"));
        // The stored names include the schema, and for the second routine the package too,
        // matching how the queries call them. That one takes no arguments and is called without
        // parentheses.
        db->run(QStringLiteral("INSERT INTO SYS_ROUTINE VALUES ('ORVEL.FORMATA_CNPJ', 'FUNCTION', 1, 'SELECT :1 FROM DUAL')"));
        db->run(QStringLiteral("INSERT INTO SYS_ROUTINE VALUES ('ORVEL.PKG_ORVEL.GET_EMPRESA', 'FUNCTION', 0, 'SELECT 1 FROM DUAL')"));
    }
    // Opened on the same file after the routine rows were written; db was opened before they
    // existed.
    DialectDb named(dir.file("db.sqlite"));
    const struct {
        const char* sql;
        const char* names;  // joined by '|'
    } cases[] = {
        {"SELECT SYSDATE, USER, current_date FROM DUAL", "SYSDATE|USER|CURRENT_DATE"},
        {"SELECT ORVEL.FORMATA_CNPJ('04512398000175'), ORVEL.PKG_ORVEL.GET_EMPRESA FROM DUAL",
         "ORVEL.FORMATA_CNPJ('04512398000175')|ORVEL.PKG_ORVEL.GET_EMPRESA"},
        {"select orvel.formata_cnpj( :cnpj ) , nvl( r.peso , 0 ) from orvel_ven.romaneio r",
         "ORVEL.FORMATA_CNPJ(:CNPJ)|NVL(R.PESO,0)"},
        // Plain columns keep their bare name; aliases win; quoted aliases keep their case.
        {"SELECT R.SEQUENCIAL_ROMANEIO, peso, R.OBSERVACOES \"Obs\", NVL(R.PESO, 0) total,\n"
         " SYSDATE AS agora, 1 + 1 \"1+1\" FROM ORVEL_VEN.ROMANEIO R",
         "SEQUENCIAL_ROMANEIO|PESO|Obs|TOTAL|AGORA|1+1"},
        {"SELECT R.*, 7 / 2 FROM ORVEL_VEN.ROMANEIO R",
         "SEQUENCIAL_ROMANEIO|CODIGO_EMPRESA|DATA|PESO|OBSERVACOES|STATUS|CRIADO|7/2"},
        // Blanks, line breaks and comments go, even blanks inside literals, which are in capitals too.
        {"SELECT 'Total geral' || ' x', CASE WHEN PESO IS NULL THEN 0 ELSE PESO END, /* data */ TO_CHAR( DATA ,\n"
         " 'DD/MM/YYYY' ), 'a\"b' FROM ORVEL_VEN.ROMANEIO",
         "'TOTALGERAL'||'X'|CASEWHENPESOISNULLTHEN0ELSEPESOEND|TO_CHAR(DATA,'DD/MM/YYYY')|'A\"B'"},
        {"SELECT (SELECT MAX(PESO) FROM ORVEL_VEN.ROMANEIO), -PESO FROM ORVEL_VEN.ROMANEIO",
         "(SELECTMAX(PESO)FROMORVEL_VEN.ROMANEIO)|-PESO"},
        // A compound select takes the first select's names; SELECT * shows a sub-select's.
        {"SELECT DISTINCT NVL(PESO, 0), OBSERVACOES FROM ORVEL_VEN.ROMANEIO MINUS SELECT SUM(PESO), 'x' FROM ORVEL_VEN.ROMANEIO\n"
         "ORDER BY OBSERVACOES",
         "NVL(PESO,0)|OBSERVACOES"},
        {"SELECT * FROM (SELECT SEQUENCIAL_ROMANEIO, SUBSTR(OBSERVACOES, 1, 3) FROM ORVEL_VEN.ROMANEIO)",
         "SEQUENCIAL_ROMANEIO|SUBSTR(OBSERVACOES,1,3)"},
        {"WITH T AS (SELECT PESO FROM ORVEL_VEN.ROMANEIO) SELECT COUNT(*) FROM T", "COUNT(*)"},
        {"SELECT CODIGO_EMPRESA, LISTAGG(PESO, '/') WITHIN GROUP (ORDER BY PESO) FROM ORVEL_VEN.ROMANEIO GROUP BY CODIGO_EMPRESA",
         "CODIGO_EMPRESA|LISTAGG(PESO,'/')WITHINGROUP(ORDERBYPESO)"},
    };
    // An error is turned into text and compared as if it were the names, so a rejected query shows
    // its message and the remaining cases still run.
    for (const auto& c : cases) {
        QString names;
        try {
            names = named.columnNames(QString::fromUtf8(c.sql)).join(u'|');
        } catch (const data::DatabaseError& e) {
            names = e.message();
        }
        EXPECT_EQ(names.toStdString(), c.names) << c.sql;
    }
    // The aliases change nothing else: an INSERT ... SELECT still fills the table.
    named.run(QStringLiteral("INSERT INTO ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA, DATA)\n"
                             " SELECT SEQUENCIAL_ROMANEIO + 100, NVL(CODIGO_EMPRESA, 0), SYSDATE FROM ORVEL_VEN.ROMANEIO"));
    // The copy adds 100 to the keys of the three seeded rows, giving 220 to 222, which are the
    // rows above 200.
    EXPECT_EQ(named.value(QStringLiteral("SELECT COUNT(*) FROM ORVEL_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO > 200")), "3");
}

// SQLite may read an unknown name in double quotes as a string literal, and a misspelled column
// would then return its own name in each row. The query must fail instead, as it does in Oracle.
TEST_F(DialectConstructs, QuotedNamesNeverFallBackToLiterals)
{
    EXPECT_FALSE(db->error(QStringLiteral("SELECT \"Inexistente\" FROM ORVEL_VEN.ROMANEIO")).isEmpty());
}

} // namespace
