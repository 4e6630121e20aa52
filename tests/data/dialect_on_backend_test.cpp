// The library's Oracle SQL through the data layer on the backend under test (SQLite, or the
// server $ERP_TEST_PG names): one table of statements and the rows they give, the same on both;
// statement blocks, session-private temporary tables and refusals; locations and their passwords.
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/database_location.h"
#include "platform/data/query.h"
#include "platform/data/statement_runner.h"
#include "platform/error/database_error.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

using data::DatabaseLocation;
using data::Query;
using datatest::errorOf;

namespace {

QString textOf(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("<null>");
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (value.typeId() == QMetaType::Double)
        return QString::number(value.toDouble());
    return value.toString();
}

class DialectOnBackendTest : public datatest::EngineTest {
protected:
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")), GetParam());
    data::Connection host{path, datatest::user()};
    data::Database database{QStringLiteral("Data_Base")};

    void SetUp() override { database.attach(&host); }

    // The first row, its values joined by '|'.
    QString firstRow(const QString& sql, const QVariantMap& values = {})
    {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({sql});
        for (auto it = values.begin(); it != values.end(); ++it)
            q.paramByName(it.key()).setValue(it.value());
        q.open();
        QStringList texts;
        for (int c = 0; c < q.fieldCount(); ++c)
            texts << textOf(q.field(c).value());
        return texts.join(u'|');
    }

    void run(const QString& sql, data::Connection* on = nullptr)
    {
        data::Database other{QStringLiteral("Other_Base")};
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        if (on) {
            other.attach(on);
            q.setDatabaseName(QStringLiteral("Other_Base"));
        }
        q.setSql({sql});
        q.execSql();
    }
};

TEST_P(DialectOnBackendTest, OracleStatementsGiveTheSameRows)
{
    struct Case {
        const char* sql;
        const char* row;
    };
    const std::vector<Case> cases = {
        {"SELECT DUMMY FROM DUAL", "X"},
        {"SELECT NVL(CODIGO, 'sem') FROM PESSOA WHERE ID = 3", "sem"},
        {"SELECT DECODE(ID, 1, 'um', 2, 'dois', 'outro') FROM PESSOA WHERE ID = 2", "dois"},
        {"SELECT TO_CHAR(NASCIMENTO, 'DD/MM/YYYY HH24:MI') FROM PESSOA WHERE ID = 2", "02/11/1985 08:30"},
        {"SELECT TO_CHAR(NASCIMENTO) FROM PESSOA WHERE ID = 1", "17/05/1990"},
        {"SELECT TRUNC(NASCIMENTO), TRUNC(NASCIMENTO, 'MM') FROM PESSOA WHERE ID = 2",
         "1985-11-02 00:00:00|1985-11-01 00:00:00"},
        {"SELECT ADD_MONTHS(NASCIMENTO, 1) FROM PESSOA WHERE ID = 1", "1990-06-17 00:00:00"},
        // Dates as Oracle reads, cuts, rounds and writes them, 05/03/2024 a Tuesday.
        {"SELECT TRUNC(TO_DATE('07/03/2024 10:00', 'DD/MM/YYYY HH24:MI'), 'IW'), TRUNC(TO_DATE('07/03/2024', 'DD/MM/YYYY'), 'D') "
         "FROM DUAL",
         "2024-03-04 00:00:00|2024-03-03 00:00:00"},
        {"SELECT TRUNC(TO_DATE('07/03/2024', 'DD/MM/YYYY'), 'WW'), TRUNC(TO_DATE('07/03/2024', 'DD/MM/YYYY'), 'W'), "
         "ROUND(TO_DATE('07/03/2024 13:00', 'DD/MM/YYYY HH24:MI'), 'IW'), ROUND(TO_DATE('16/02/2024', 'DD/MM/YYYY'), 'Q') FROM DUAL",
         "2024-03-04 00:00:00|2024-03-01 00:00:00|2024-03-11 00:00:00|2024-04-01 00:00:00"},
        {"SELECT TO_CHAR(TO_DATE('05/03/2024 14:07:09', 'DD/MM/YYYY HH24:MI:SS'), 'WW IW J SSSSS YEAR Year') FROM DUAL",
         "10 10 2460375 50829 TWENTY TWENTY-FOUR Twenty Twenty-Four"},
        {"SELECT TO_CHAR(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'fmDD/MM/YYYY MONTH DAY Dy') FROM DUAL",
         "5/3/2024 MARÇO TERÇA-FEIRA Ter"},
        {"SELECT TO_CHAR(TO_DATE('01/01/24', 'DD/MM/YYYY'), 'YYYY-MM-DD'), TO_CHAR(TO_DATE('05/03/49', 'DD/MM/RR'), 'DD/MM/YYYY') "
         "FROM DUAL",
         "0024-01-01|05/03/2049"},
        {"SELECT ROUND(TO_DATE('15/08/2024 12:00', 'DD/MM/YYYY HH24:MI')), ROUND(TO_DATE('16/08/2024', 'DD/MM/YYYY'), 'MM'), "
         "ROUND(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'MM'), ROUND(TO_DATE('15/08/2024', 'DD/MM/YYYY'), 'YYYY') FROM DUAL",
         "2024-08-16 00:00:00|2024-09-01 00:00:00|2024-08-01 00:00:00|2025-01-01 00:00:00"},
        {"SELECT NEXT_DAY(TO_DATE('05/03/2024 10:00', 'DD/MM/YYYY HH24:MI'), 'SEXTA-FEIRA'), "
         "NEXT_DAY(TO_DATE('05/03/2024', 'DD/MM/YYYY'), 'terça') FROM DUAL",
         "2024-03-08 10:00:00|2024-03-12 00:00:00"},
        {"SELECT NEXT_DAY(NASCIMENTO, 'SEGUNDA') + 1, 'Até ' || NEXT_DAY(NASCIMENTO, 'SEG'), ROUND(NASCIMENTO) - 1, "
         "REMAINDER(ID, 2) || ';' || REVERSE(NOME) FROM PESSOA WHERE ID = 1",
         "1990-05-22 00:00:00|Até 21/05/1990|1990-05-16 00:00:00|1;anA"},
        {"SELECT DATE '2024-03-05' + 1, 'Dia ' || DATE '2024-03-05', DATE '2024-03-05' - TO_DATE('01/03/2024', 'DD/MM/YYYY') "
         "FROM DUAL",
         "2024-03-06 00:00:00|Dia 05/03/2024|4"},
        {"SELECT MONTHS_BETWEEN(TO_DATE('05/03/2024 12:00', 'DD/MM/YYYY HH24:MI'), TO_DATE('01/02/2024', 'DD/MM/YYYY')) FROM DUAL",
         "1.14516"},
        // Text and number functions of Oracle's that neither engine has as Oracle has them.
        {"SELECT TRANSLATE('a-b-c', 'abc-', 'xyz'), REVERSE('abç'), BITAND(6, 3), REMAINDER(5, 2), REMAINDER(7, 2), "
         "REMAINDER(10.2, 0.1) FROM DUAL",
         "xyz|çba|2|1|-1|0"},
        {"SELECT REGEXP_INSTR('abcabc', 'b', 1, 2), REGEXP_INSTR('abcabc', 'c', 1, 1, 1), REGEXP_COUNT('abcabc', 'b'), "
         "REGEXP_COUNT('ABab', 'a', 1, 'i') FROM DUAL",
         "5|4|2|2"},
        {"SELECT INSTR('abcabc', 'b', 1, 2), SUBSTR('abcdef', 0, 2), SUBSTR('abcdef', -2) FROM DUAL", "5|ab|ef"},
        {"SELECT COUNT(*) FROM PESSOA WHERE '' IS NULL", "3"},
        {"SELECT NOME || CODIGO, CODIGO || CODIGO FROM PESSOA WHERE ID = 3", "Célia|<null>"},
        {"SELECT 'Nasceu em ' || NASCIMENTO FROM PESSOA WHERE ID = 1", "Nasceu em 17/05/1990"},
        // Numbers joined with || as Oracle writes them: the session's decimal comma, no trailing
        // zeros, no 0 before it; date arithmetic by the date format.
        {"SELECT 'Saldo ' || SALDO, (SALDO / 4) || ';' || (0 - 0.5) || ';' || 10 || ';' || 2.50 FROM PESSOA WHERE ID = 2",
         "Saldo 12,5|3,125;-,5;10;2,5"},
        // Operands whose type shows only when the statement runs: a function of a number, a
        // CASE, a sub-query; text and null beside them stay as they are.
        {"SELECT ROUND(SALDO / 4, 2) || ';' || CASE WHEN ID = 2 THEN 2.50 END || ';' || (SELECT MIN(SALDO) FROM PESSOA) "
         "|| ';' || SUBSTR(NOME, 2) || NULL || CASE WHEN ID = 0 THEN 'a' ELSE 'b' END FROM PESSOA WHERE ID = 2",
         "3,13;2,5;12,5;runob"},
        {"SELECT NULLIF(SALDO, 0) || ';' || NVL(SALDO / 4, 0) || ';' || TRUNC(SALDO / 4, 1) || ';' || ('a' || SALDO) "
         "|| ';' || GREATEST(NASCIMENTO, NASCIMENTO - 1) FROM PESSOA WHERE ID = 2",
         "12,5;3,125;3,1;a12,5;02/11/1985"},
        // Text compared with a number is read as a number, by the session's decimal character.
        {"SELECT COUNT(*) FROM PESSOA WHERE SALDO = '12,5' OR SALDO IN ('25', '0,5') OR SALDO BETWEEN '1' AND '2,5'", "2"},
        {"SELECT ID FROM PESSOA WHERE SUBSTR('x' || ID, 2) = 2 AND LTRIM('007', '0') IN (7, 8) "
         "AND SUBSTR('A3', 2) BETWEEN 1 AND 3 AND SUBSTR('a12,5', 2) > SALDO - 1 AND '0' || ID = 2",
         "2"},
        // Text with the session's decimal comma read as a number.
        {"SELECT '12,5' + 1, TO_NUMBER('0,25'), TO_NUMBER(SALDO) FROM PESSOA WHERE ID = 2", "13.5|0.25|12.5"},
        {"SELECT 'Dia ' || (NASCIMENTO + 1) || ', ' || (NASCIMENTO - TRUNC(NASCIMENTO - 2)) FROM PESSOA WHERE ID = 1",
         "Dia 18/05/1990, 2"},
        {"SELECT 7 / 2, SALDO FROM PESSOA WHERE ID = 2", "3.5|12.5"},
        {"SELECT LISTAGG(NOME, ',') WITHIN GROUP (ORDER BY ID DESC) FROM PESSOA", "Célia,Bruno,Ana"},
        // COUNT(DISTINCT) over a window leaves nulls out, per partition and over all rows.
        {"SELECT ID, COUNT(DISTINCT CODIGO) OVER (PARTITION BY CASE WHEN ID < 3 THEN 0 ELSE 1 END), "
         "COUNT(DISTINCT SALDO * 0) OVER () FROM PESSOA ORDER BY ID",
         "1|2|1"},
        {"SELECT COUNT(*) FROM (SELECT ID FROM PESSOA WHERE ROWNUM <= 2)", "2"},
        // ROWNUM < n keeps one row fewer than n rounded up, over more rows than that.
        {"SELECT COUNT(*) FROM (SELECT ID FROM PESSOA WHERE ROWNUM < 2)", "1"},
        {"SELECT COUNT(*) FROM (SELECT ID FROM PESSOA WHERE ROWNUM < 1)", "0"},
        {"SELECT COUNT(*) FROM (SELECT ID FROM PESSOA WHERE ROWNUM < 2.5)", "2"},
        {"SELECT P.NOME, U.X FROM PESSOA P, UM_REGISTRO U WHERE U.X(+) = P.ID AND P.ID = 2", "Bruno|<null>"},
        {"SELECT P.NOME, U.X, Q.ID FROM PESSOA P, UM_REGISTRO U, PESSOA Q WHERE U.X(+) = P.ID AND Q.ID = P.ID AND P.ID = 2",
         "Bruno|<null>|2"},
        {"SELECT COUNT(*) FROM (SELECT ID FROM PESSOA MINUS SELECT X FROM UM_REGISTRO)", "2"},
        {"SELECT NOME FROM PESSOA WHERE NASCIMENTO = '17/05/1990'", "Ana"},
        {"SELECT NOME FROM PESSOA WHERE NASCIMENTO BETWEEN '01/01/1985' AND '31/12/1985'", "Bruno"},
        {"SELECT \"NOME\" FROM PESSOA WHERE ID = 1", "Ana"},
        {"SELECT SUM(SALDO), MAX(NASCIMENTO) FROM PESSOA", "37.5|1990-05-17 00:00:00"},
        {"SELECT NASCIMENTO + 1, NASCIMENTO - 0.5, 2 + NASCIMENTO FROM PESSOA WHERE ID = 1",
         "1990-05-18 00:00:00|1990-05-16 12:00:00|1990-05-19 00:00:00"},
        {"SELECT NASCIMENTO - TRUNC(NASCIMENTO - 10) FROM PESSOA WHERE ID = 2", "10.3543"},
        {"SELECT COUNT(*) FROM PESSOA WHERE NASCIMENTO < SYSDATE - 30 AND NASCIMENTO > TRUNC(SYSDATE) - 100000", "2"},
        // Numbers are decimal: masks and MOD round and divide the value as written, not its binary
        // neighbour; sums compare as written.
        {"SELECT TO_CHAR(1.005, 'FM990D00'), TO_CHAR(2.675, 'FM990D00'), TO_CHAR(1234.5, 'FM9G999D00'), "
         "TO_CHAR(1234.5, '9G999D99'), TO_CHAR(0.5), TO_CHAR(1E-20) FROM DUAL",
         "1,01|2,68|1.234,50| 1.234,50|,5|,00000000000000000001"},
        {"SELECT TO_CHAR(255, 'FMXX'), TO_CHAR(5, 'FMRN'), TO_CHAR(1234, 'FML9999'), TO_CHAR(SALDO, 'FML990D00'), "
         "TO_CHAR(CASE WHEN ID = 2 THEN SALDO END, 'FM990D00'), TO_CHAR('2,5', 'FM0D00') FROM PESSOA WHERE ID = 2",
         "FF|V|R$1234|R$12,50|12,50|2,50"},
        {"SELECT MOD(1627.8, 3), MOD(10.2, 0.1), MOD(-7, 3), CASE WHEN 0.1 + 0.2 = 0.3 THEN 'sim' ELSE 'nao' END, "
         "CASE WHEN SALDO * 0.1 = 1.25 THEN 'sim' END FROM PESSOA WHERE ID = 2",
         "1.8|0|-1|sim|sim"},
        {"SELECT TO_NUMBER('1.234,56', '9G999D99'), CAST(10.005 AS NUMBER(15,2)), CAST(SALDO AS NUMBER(3)) FROM PESSOA WHERE ID = 2",
         "1234.56|10.01|13"},
        // GREATEST and LEAST take the first argument's type and any null; one argument is one value
        // per row. DECODE compares in the first search value's type.
        {"SELECT GREATEST(20, '3'), GREATEST('20', 3), GREATEST(1, NULL, 3), LEAST('b', 'a'), LEAST(SALDO, '3') "
         "FROM PESSOA WHERE ID = 2",
         "20|3|<null>|a|3"},
        {"SELECT ID, GREATEST(ID) FROM PESSOA ORDER BY ID", "1|1"},
        {"SELECT CASE WHEN SUM(0.1) = 0.3 THEN 'sim' END, CASE WHEN AVG(0.1) OVER () * 3 = 0.3 THEN 'sim' END FROM PESSOA",
         "sim|sim"},
        {"SELECT DECODE(1, '01', 'y', 'n'), DECODE('01', 1, 'y', 'n'), LTRIM('abc', ''), REPLACE('abc', 'b', NULL), "
         "REPLACE('abc', 'b') FROM DUAL",
         "n|y|<null>|ac|ac"},
        // || binds as + and -, left to right.
        {"SELECT 5 - 2 || 'x', 1 || 2 + 1, ID - 1 || 'm' || ID, DATE '2024-03-05' + 1 || '!' FROM PESSOA WHERE ID = 0 + 1 * 2",
         "3x|13|1m2|06/03/2024!"},
        // Lengths and positions count characters, not UTF-16 units.
        {"SELECT LENGTH('😀'), SUBSTR('😀x', 2), INSTR('😀x', 'x'), SUBSTR('a😀b', -2, 1) FROM DUAL",
         "1|x|2|😀"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(firstRow(QString::fromUtf8(c.sql)), QString::fromUtf8(c.row));
    }
}

// What Oracle refuses is refused with its error, never answered with a plausible value.
TEST_P(DialectOnBackendTest, ValuesOracleRefusesAreRefusedWithItsError)
{
    const std::pair<const char*, const char*> cases[] = {
        {"SELECT CAST(123456 AS NUMBER(3)) FROM DUAL", "ORA-01438"},
        {"SELECT TO_NUMBER('1.234') FROM DUAL", "ORA-01722"},  // '.' is the session's group character
        {"SELECT TO_NUMBER('12345', '999') FROM DUAL", "ORA-01722"},
        {"SELECT 1e100 * 1e100 FROM DUAL", "ORA-01426"},
        {"SELECT 'a' || 1 + 2 FROM DUAL", "ORA-01722"},
        {"SELECT NVL(1, 'a') FROM DUAL", "ORA-01722"},
        {"SELECT DECODE('x', 1, 'y', 'n') FROM DUAL", "ORA-01722"},
        {"SELECT TO_CHAR(5, '99X9') FROM DUAL", "ORA-01481"},
    };
    for (const auto& [sql, error] : cases) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorOf([&] { firstRow(QString::fromUtf8(sql)); }).left(9), QString::fromLatin1(error));
    }
}

// Every write converts into the column's type and holds to its precision, scale and length:
// VALUES, a query's rows and UPDATE alike.
TEST_P(DialectOnBackendTest, WritesConvertAndCheckAsTheColumnIsDeclared)
{
    run(QStringLiteral("CREATE TABLE VALOR (ID NUMBER(4), V NUMBER(15,2), T VARCHAR2(5), D DATE)"));
    run(QStringLiteral("INSERT INTO VALOR SELECT 1, '12,5', 'x', '05/03/2024' FROM DUAL"));
    run(QStringLiteral("INSERT INTO VALOR (ID, V, T) VALUES (2, 10.005, '😀😀😀😀😀')"));
    run(QStringLiteral("INSERT INTO VALOR (ID, V) SELECT ID + 2, SALDO / 3 FROM PESSOA WHERE ID = 2"));
    run(QStringLiteral("UPDATE VALOR SET V = V + '0,004' WHERE ID = 2"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT SUM(V), COUNT(*) FROM VALOR WHERE D BETWEEN '01/03/2024' AND '31/03/2024'")),
              QStringLiteral("12.5|1"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT V, LENGTH(T) FROM VALOR WHERE ID = 2")), QStringLiteral("10.01|5"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT V FROM VALOR WHERE ID = 4")), QStringLiteral("4.17"));
    const std::pair<const char*, const char*> refused[] = {
        {"INSERT INTO VALOR (ID) VALUES (123456)", "ORA-01438"},
        {"INSERT INTO VALOR (ID) SELECT 12345 FROM DUAL", "ORA-01438"},
        {"UPDATE VALOR SET V = 1E13", "ORA-01438"},
        {"UPDATE VALOR SET T = 'abcdefgh'", "ORA-12899"},
        {"INSERT INTO VALOR (ID, T) SELECT 3, 'abcdefgh' FROM DUAL", "ORA-12899"},
        {"INSERT INTO VALOR (ID, V) SELECT 3, 'doze' FROM DUAL", "ORA-01722"},
        {"INSERT INTO VALOR (ID, V) SELECT 3 FROM DUAL", "ORA-00947"},
        {"INSERT INTO VALOR (ID) SELECT 3, 4 FROM DUAL", "ORA-00913"},
    };
    for (const auto& [sql, error] : refused) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorOf([&] { run(QString::fromUtf8(sql)); }).left(9), QString::fromLatin1(error));
    }
    EXPECT_EQ(firstRow(QStringLiteral("SELECT COUNT(*) FROM VALOR")), QStringLiteral("3"));
    // A whole number too long for a double stays exact.
    run(QStringLiteral("CREATE TABLE CHAVE (K NUMBER(19))"));
    run(QStringLiteral("INSERT INTO CHAVE VALUES (9007199254740993)"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT K FROM CHAVE")), QStringLiteral("9007199254740993"));
}

TEST_P(DialectOnBackendTest, ParametersBindByNameAndNumberAndAnEmptyTextIsNull)
{
    EXPECT_EQ(firstRow(QStringLiteral("SELECT NOME FROM PESSOA WHERE ID = :id AND NOME = :1"),
                       {{QStringLiteral("id"), 2}, {QStringLiteral("1"), QStringLiteral("Bruno")}}),
              QStringLiteral("Bruno"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE :t IS NULL"), {{QStringLiteral("t"), QString()}}),
              QStringLiteral("3"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE ID = DECODE(NVL(:id, 0), 0, ID, :id)"),
                       {{QStringLiteral("id"), QStringLiteral("2")}}),
              QStringLiteral("1"));
    // One value joined as text and compared with a date in the same statement.
    EXPECT_EQ(firstRow(QStringLiteral("SELECT 'Desde ' || :d || ', ' || :n FROM PESSOA WHERE NASCIMENTO >= :d AND ID = :n"),
                       {{QStringLiteral("d"), QDate(1990, 5, 17)}, {QStringLiteral("n"), 1}}),
              QStringLiteral("Desde 17/05/1990, 1"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT 'Saldo ' || :v FROM PESSOA WHERE SALDO = :v"), {{QStringLiteral("v"), 12.5}}),
              QStringLiteral("Saldo 12,5"));
    // A number bound to a number function stays the number it is; a text by the decimal comma.
    for (const QVariant& v : {QVariant(12.5), QVariant(QStringLiteral("12,5"))})
        EXPECT_EQ(firstRow(QStringLiteral("SELECT TO_NUMBER(:v), GREATEST(1, :v), TO_CHAR(:v, 'FM990D00') FROM DUAL"),
                           {{QStringLiteral("v"), v}}),
                  QStringLiteral("12.5|12.5|12,50"))
            << v.toString().toStdString();
    EXPECT_EQ(firstRow(QStringLiteral("SELECT :t || '-' || :t FROM DUAL"), {{QStringLiteral("t"), QStringLiteral("abc")}}),
              QStringLiteral("abc-abc"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE NASCIMENTO < :d"),
                       {{QStringLiteral("d"), QDateTime(QDate(1990, 1, 1), QTime(0, 0))}}),
              QStringLiteral("1"));
}

// Every engine binds a value by the same kinds: a Bool and a short are integers, a QDate is the
// stored date, bytes stay bytes.
TEST_P(DialectOnBackendTest, ValuesBindAsTheSameKindsOnEveryEngine)
{
    EXPECT_EQ(firstRow(QStringLiteral("SELECT :b + 1, :s * 2 FROM DUAL"),
                       {{QStringLiteral("b"), true}, {QStringLiteral("s"), QVariant::fromValue<short>(21)}}),
              QStringLiteral("2|42"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT NOME FROM PESSOA WHERE NASCIMENTO = :d"), {{QStringLiteral("d"), QDate(1990, 5, 17)}}),
              QStringLiteral("Ana"));
    data::ResultSet rows;
    data::StatementRunner::run(
        host, QStringLiteral("SELECT LENGTH(:x) FROM DUAL"),
        [](const QString&) { return QVariant(QByteArray("\x00\x01\x02", 3)); }, &rows);
    EXPECT_EQ(rows.rows.value(0).value(0), QVariant(qint64(3)));
}

// A text holding a number by the session's decimal character, bound where a number is wanted, is
// read as that number on every engine.
TEST_P(DialectOnBackendTest, ATextParameterWithADecimalCommaIsANumberInArithmeticAndComparisons)
{
    const struct {
        const char* sql;
        const char* value;
        const char* row;
    } cases[] = {
        {"SELECT :v * 2 FROM DUAL", "12,5", "25"},
        {"SELECT :v + 1 FROM DUAL", "1,25", "2.25"},
        {"SELECT COUNT(*) FROM PESSOA WHERE SALDO = :v", "12,5", "1"},
        {"SELECT COUNT(*) FROM PESSOA WHERE SALDO > :v", "12,5", "1"},
        {"SELECT COUNT(*) FROM PESSOA WHERE ID < :v", "1,25", "1"},
        {"SELECT NOME FROM PESSOA WHERE SALDO - :v = 0", "12,5", "Bruno"},
        // A function's result is a number by the same rule on every engine.
        {"SELECT COUNT(*) FROM PESSOA WHERE ROUND(SALDO, 1) = :v", "12,5", "1"},
        {"SELECT COUNT(*) FROM PESSOA WHERE CEIL(SALDO) > :v", "12,5", "2"},
        {"SELECT COUNT(*) FROM PESSOA WHERE NULLIF(SALDO, 0) = :v", "12,5", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(firstRow(QString::fromUtf8(c.sql), {{QStringLiteral("v"), QString::fromUtf8(c.value)}}),
                  QString::fromUtf8(c.row));
    }
    // Inside a transaction too, which the statement's first attempt must not spoil; text that is no
    // number stays an error.
    host.begin();
    EXPECT_EQ(firstRow(QStringLiteral("SELECT :v * 2 FROM DUAL"), {{QStringLiteral("v"), QStringLiteral("0,5")}}),
              QStringLiteral("1"));
    EXPECT_NE(errorOf([&] { firstRow(QStringLiteral("SELECT :v * 2 FROM DUAL"), {{QStringLiteral("v"), QStringLiteral("1,2,3")}}); }),
              QStringLiteral("<no error>"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE SALDO < :v"), {{QStringLiteral("v"), QStringLiteral("30,5")}}),
              QStringLiteral("2"));
    host.rollback();
}

// The engine's failures come back as Oracle names them, the same on every engine, with the
// engine's own code kept beside them.
TEST_P(DialectOnBackendTest, EngineErrorsAreOracleErrorsOnEveryEngine)
{
    run(QStringLiteral("CREATE TABLE OBRIGATORIO (A NUMBER NOT NULL)"));
    run(QStringLiteral("CREATE TABLE POSITIVO (A NUMBER CHECK (A > 0))"));
    run(QStringLiteral("CREATE TABLE PAI (ID NUMBER PRIMARY KEY)"));
    run(QStringLiteral("CREATE TABLE FILHO (ID NUMBER PRIMARY KEY, PAI_ID NUMBER REFERENCES PAI (ID))"));
    run(QStringLiteral("INSERT INTO PAI (ID) VALUES (1)"));
    run(QStringLiteral("INSERT INTO FILHO (ID, PAI_ID) VALUES (1, 1)"));
    const struct {
        const char* sql;
        int oracle;
        bool byEngine; // raised by the engine (else refused by the dialect before it ran)
        error::Kind kind;
    } cases[] = {
        {"SELECT 1 / 0 FROM DUAL", 1476, true, error::Kind::InvalidValue},
        {"SELECT SALDO / (ID - 1) FROM PESSOA WHERE ID = 1", 1476, true, error::Kind::InvalidValue},
        {"SELECT * FROM NAO_EXISTE", 942, true, error::Kind::NotFound},
        {"SELECT NAO_EXISTE_FN(1) FROM DUAL", 904, false, error::Kind::NotFound},
        {"SELECT TO_NUMBER('doze') FROM DUAL", 1722, true, error::Kind::InvalidValue},
        {"SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL", 1839, true, error::Kind::InvalidValue},
        {"SELECT CAST(123456 AS NUMBER(3)) FROM DUAL", 1438, true, error::Kind::InvalidValue},
        {"INSERT INTO PESSOA (ID, NOME) VALUES (1, 'outra Ana')", 1, true, error::Kind::Failed},
        {"INSERT INTO OBRIGATORIO (A) VALUES (NULL)", 1400, true, error::Kind::Failed},
        {"UPDATE PESSOA SET ID = 2 WHERE ID = 1", 1, true, error::Kind::Failed},
        {"INSERT INTO POSITIVO (A) VALUES (-1)", 2290, true, error::Kind::Failed},
        {"INSERT INTO FILHO (ID, PAI_ID) VALUES (2, 9)", 2291, true, error::Kind::Failed},
        {"UPDATE FILHO SET PAI_ID = 9 WHERE ID = 1", 2291, true, error::Kind::Failed},
        {"DELETE FROM PAI WHERE ID = 1", 2292, true, error::Kind::Failed},
        {"CREATE TABLE PESSOA (X NUMBER)", 955, true, error::Kind::Failed},
        {"SELECT ID FROM PESSOA A, PESSOA B", 918, true, error::Kind::Failed},
    };
    const QString engine = on(datatest::Engine::Sqlite) ? QStringLiteral("sqlite") : QStringLiteral("postgresql");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        try {
            run(QString::fromUtf8(c.sql));
            ADD_FAILURE() << "no error";
        } catch (const data::DatabaseError& e) {
            EXPECT_EQ(e.oracleCode(), c.oracle) << e.message().toStdString();
            EXPECT_STREQ(error::kindName(e.kind()), error::kindName(c.kind)) << e.message().toStdString();
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-%1:").arg(c.oracle, 5, 10, QLatin1Char('0'))))
                << e.message().toStdString();
            EXPECT_EQ(e.nativeCode().engine, c.byEngine ? engine : QString());
            EXPECT_EQ(e.nativeCode().isEmpty(), !c.byEngine);
        }
    }
}

TEST_P(DialectOnBackendTest, ACursorTakesParametersAndReadsEveryRow)
{
    Query q;
    q.setDatabaseName(QStringLiteral("Data_Base"));
    q.setFetchOnDemand(true);
    q.setSql({QStringLiteral("SELECT ID, NASCIMENTO FROM PESSOA WHERE ID >= :menor AND (:nome IS NULL OR NOME = :nome) ORDER BY ID")});
    q.paramByName(QStringLiteral("menor")).setAsInteger(2);
    q.paramByName(QStringLiteral("nome")).setAsString(QString());
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("NASCIMENTO")).type(), data::Field::Type::DateTime);
    QStringList ids;
    for (q.first(); !q.eof(); q.next())
        ids << q.fieldByName(QStringLiteral("ID")).asString();
    EXPECT_EQ(ids, (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(q.allFetched());
}

TEST_P(DialectOnBackendTest, ABlockRunsAllItsStatementsOrNone)
{
    run(QStringLiteral("BEGIN UPDATE PESSOA SET SALDO = 1 WHERE ID = 1; UPDATE PESSOA SET SALDO = 2 WHERE ID = 2; END;"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT SUM(SALDO) FROM PESSOA")), QStringLiteral("3"));
    EXPECT_NE(errorOf([&] {
                  run(QStringLiteral("BEGIN UPDATE PESSOA SET SALDO = 5 WHERE ID = 1; INSERT INTO PESSOA (ID) VALUES (2); END;"));
              }),
              QStringLiteral("<no error>"));
    EXPECT_EQ(firstRow(QStringLiteral("SELECT SUM(SALDO) FROM PESSOA")), QStringLiteral("3"));
}

TEST_P(DialectOnBackendTest, AFailedStatementInATransactionUndoesOnlyItself)
{
    host.execute(QStringLiteral("BEGIN"), {});
    run(QStringLiteral("UPDATE PESSOA SET SALDO = 7 WHERE ID = 1"));
    EXPECT_NE(errorOf([&] { run(QStringLiteral("INSERT INTO PESSOA (ID) VALUES (2)")); }), QStringLiteral("<no error>"));
    run(QStringLiteral("UPDATE PESSOA SET SALDO = 8 WHERE ID = 2"));
    host.execute(QStringLiteral("COMMIT"), {});
    EXPECT_EQ(firstRow(QStringLiteral("SELECT SUM(SALDO) FROM PESSOA")), QStringLiteral("15"));
}

// Statements run again with other values reuse what the connection prepared for them: they
// follow a table altered in between, stay right when more statements than the connection keeps
// take turns or when the values change type, and one refused inside a transaction spoils neither
// the transaction nor its reuse.
TEST_P(DialectOnBackendTest, StatementsRunAgainWithOtherValuesStayRight)
{
    const QString everything = QStringLiteral("SELECT * FROM PESSOA WHERE ID = :id");
    EXPECT_EQ(firstRow(everything, {{QStringLiteral("id"), 3}}), QStringLiteral("3|Célia|<null>|<null>|<null>"));
    run(QStringLiteral("ALTER TABLE PESSOA ADD APELIDO VARCHAR2(20)"));
    run(QStringLiteral("UPDATE PESSOA SET APELIDO = 'Ci' WHERE ID = 3"));
    EXPECT_EQ(firstRow(everything, {{QStringLiteral("id"), 3}}), QStringLiteral("3|Célia|<null>|<null>|<null>|Ci"));

    for (int k = 0; k < 100; ++k) {
        const QString sql = QStringLiteral("SELECT COUNT(*) + %1 FROM PESSOA WHERE ID <= :id").arg(k % 70);
        ASSERT_EQ(firstRow(sql, {{QStringLiteral("id"), 1 + k % 3}}), QString::number(1 + k % 3 + k % 70)) << sql.toStdString();
    }

    // One text bound with a whole number, a fraction and a numeric text in turn: each run takes
    // its value as the type it has, not as the one the text was first run with.
    const QString scaled = QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE SALDO <= :v * 10");
    const std::pair<QVariant, const char*> runs[] = {{1, "0"}, {2.5, "2"}, {QStringLiteral("2"), "1"}};
    for (const auto& [value, count] : runs)
        EXPECT_EQ(firstRow(scaled, {{QStringLiteral("v"), value}}), QString::fromUtf8(count)) << value.toString().toStdString();

    const QString byName = QStringLiteral("UPDATE PESSOA SET SALDO = :saldo WHERE NOME = :nome");
    const auto update = [&](const QVariant& saldo, const QString& nome) {
        Query q;
        q.setDatabaseName(QStringLiteral("Data_Base"));
        q.setSql({byName});
        q.paramByName(QStringLiteral("saldo")).setValue(saldo);
        q.paramByName(QStringLiteral("nome")).setAsString(nome);
        q.execSql();
    };
    host.execute(QStringLiteral("BEGIN"), {});
    update(7, QStringLiteral("Ana"));
    EXPECT_NE(errorOf([&] { firstRow(QStringLiteral("SELECT NADA FROM PESSOA WHERE ID = :id"), {{QStringLiteral("id"), 1}}); }),
              QStringLiteral("<no error>"));
    update(8, QStringLiteral("Bruno"));
    host.execute(QStringLiteral("COMMIT"), {});
    EXPECT_EQ(firstRow(QStringLiteral("SELECT SUM(SALDO) FROM PESSOA WHERE ID <= :id"), {{QStringLiteral("id"), 2}}),
              QStringLiteral("15"));
}

TEST_P(DialectOnBackendTest, TemporaryTableRowsBelongToTheirConnection)
{
    run(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ORVEL.CLAUSULA_IN (VALOR VARCHAR2(20), DIA DATE)"));
    data::Connection other{path, datatest::user()};
    run(QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN (VALOR, DIA) VALUES ('meu', '02/01/2026')"));
    run(QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN (VALOR) VALUES ('do outro')"), &other);
    EXPECT_EQ(firstRow(QStringLiteral("SELECT COUNT(*), MAX(VALOR), MAX(DIA) FROM ORVEL.CLAUSULA_IN")),
              QStringLiteral("1|meu|2026-01-02 00:00:00"));
}

TEST_P(DialectOnBackendTest, WhatIsNotTranslatedIsRefusedByName)
{
    EXPECT_EQ(errorOf([&] { firstRow(QStringLiteral("SELECT ORVEL.SEQ_X.NEXTVAL FROM DUAL")); }),
              QStringLiteral("ORA-02289: sequence does not exist (ORVEL.SEQ_X)"));
    EXPECT_EQ(errorOf([&] { run(QStringLiteral("DECLARE X NUMBER; BEGIN NULL; END;")); }),
              QStringLiteral("PLS-00103: PL/SQL construct not supported in an anonymous block: DECLARE"));
    EXPECT_EQ(errorOf([&] { firstRow(QStringLiteral("SELECT ID FROM PESSOA WHERE ROWNUM <= 2 ORDER BY NOME")); })
                  .left(9),
              QStringLiteral("ORA-00900"));
    // Oracle's errors for dates it does not read, and clauses not built here refused by name.
    const struct {
        const char* sql;
        const char* error;  // the message's start
        const char* names;  // what it must name
    } refusals[] = {
        {"SELECT TO_DATE('13:00', 'HH:MI') FROM DUAL", "ORA-01849", ""},
        {"SELECT TO_DATE('31/02/2024', 'DD/MM/YYYY') FROM DUAL", "ORA-01839", ""},
        {"SELECT TO_DATE('2024-03-05') FROM DUAL", "ORA-01843", ""},
        {"SELECT '2024-03-05' + 1 FROM DUAL", "ORA-01722", ""},
        {"SELECT DATE '2024-02-30' FROM DUAL", "ORA-01861", "2024-02-30"},
        {"SELECT TRUNC(NASCIMENTO, 'XX') FROM PESSOA WHERE ID = 1", "ORA-01899", ""},
        {"SELECT NEXT_DAY(NASCIMENTO, 'FRIDAY') FROM PESSOA WHERE ID = 1", "ORA-01846", ""},
        {"SELECT REMAINDER(1, 0) FROM DUAL", "ORA-01476", ""},
        {"SELECT ID FROM PESSOA START WITH ID = 1 CONNECT BY PRIOR ID = ID - 1", "ORA-00900", "CONNECT BY"},
        {"MERGE INTO PESSOA P USING DUAL ON (P.ID = 1) WHEN MATCHED THEN UPDATE SET NOME = 'x'", "ORA-00900", "MERGE"},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.sql);
        const QString error = errorOf([&] { run(QString::fromUtf8(r.sql)); });
        EXPECT_TRUE(error.startsWith(QLatin1String(r.error))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(r.names))) << error.toStdString();
    }
    // Text that is no number, compared with a number, is an error, not a row that fails to match.
    EXPECT_EQ(errorOf([&] { firstRow(QStringLiteral("SELECT COUNT(*) FROM PESSOA WHERE NOME = 1")); }).left(9),
              QStringLiteral("ORA-01722"));
}

TEST(DatabaseLocationTest, TellsAServerFromAFileAndNeverShowsAPassword)
{
    struct Case {
        const char* location;
        bool server;
        const char* masked;
    };
    const std::vector<Case> cases = {
        {"/tmp/erp.db", false, "/tmp/erp.db"},
        {"sqlite:/tmp/erp.db", false, "sqlite:/tmp/erp.db"},
        {"relatorios/2026://copia.db", false, "relatorios/2026://copia.db"},
        {"://erp", false, "://erp"},
        {"postgresql://db.example/erp", true, "postgresql://db.example/erp"},
        {"postgresql://erp:s3gr3d0@db.example:5433/erp", true, "postgresql://erp:***@db.example:5433/erp"},
        {"postgres://erp:p%40ss@db.example/erp?password=outra&sslmode=require", true,
         "postgres://erp:***@db.example/erp?password=***&sslmode=require"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        const QString location = QString::fromUtf8(c.location);
        EXPECT_EQ(DatabaseLocation::isServer(location), c.server);
        EXPECT_EQ(DatabaseLocation::masked(location), QString::fromUtf8(c.masked));
    }
    EXPECT_EQ(DatabaseLocation::maskedMessage(QStringLiteral("password authentication failed: p@ss"),
                                              QStringLiteral("postgresql://erp:p%40ss@h/erp")),
              QStringLiteral("password authentication failed: ***"));
}

TEST(DatabaseLocationTest, AServerThatCannotBeReachedFailsWithoutItsPassword)
{
    const QString location = QStringLiteral("postgresql://erp:s3gr3d0@/erp?host=/nonexistent-socket-dir&connect_timeout=2");
    const QString message = errorOf([&] { data::Connection c(location, datatest::user()); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("Cannot connect to postgresql://erp:***@/erp"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("s3gr3d0")));
}

INSTANTIATE_ON_ENGINES(DialectOnBackendTest);

} // namespace
