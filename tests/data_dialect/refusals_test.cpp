// What the dialect refuses, and how fast: every statement here fails at once with Oracle's error
// (or one naming the construct), never runs with a different answer, hangs or crashes.
#include "dialect_db.h"
#include "platform/data/dialect/own_tables_scope.h"

#include "platform/error/database_error.h"

#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

namespace {

using testsupport::DialectDb;

class DialectRefusals : public ::testing::Test {
protected:
    void SetUp() override
    {
        db = std::make_unique<DialectDb>(dir.file("db.sqlite"));
        db->run(QStringLiteral("CREATE TABLE ORVEL.T (X NUMBER, Y VARCHAR2(10), D DATE)"));
        db->run(QStringLiteral("INSERT INTO ORVEL.T VALUES (1, 'a', '05/02/2026')"));
    }

    // The error of a statement, which must come within a few seconds (a hang fails the run
    // instead of blocking it).
    QString errorWithin(const QString& sql, int seconds = 5)
    {
        auto task = std::make_shared<std::packaged_task<QString()>>([this, sql] { return db->error(sql); });
        std::future<QString> result = task->get_future();
        std::thread([task] { (*task)(); }).detach();
        if (result.wait_for(std::chrono::seconds(seconds)) == std::future_status::ready) return result.get();
        std::fprintf(stderr, "still running after %d s: %s\n", seconds, sql.left(120).toUtf8().constData());
        std::fflush(stderr);
        std::_Exit(1);
    }

    testsupport::TempDir dir;
    std::unique_ptr<DialectDb> db;
};

TEST_F(DialectRefusals, StatementsFailWithOraclesError)
{
    const struct {
        const char* sql;
        const char* error;  // the message's start
        const char* names;  // and what it must name, if anything
    } cases[] = {
        // A missing operand.
        {"SELECT 1|| FROM DUAL", "ORA-00936", "||"},
        {"SELECT 'a' || FROM DUAL", "ORA-00936", "||"},
        {"SELECT || 'a' FROM DUAL", "ORA-00936", "||"},
        {"SELECT 1 + FROM DUAL", "ORA-00936", "+"},
        {"SELECT X / FROM ORVEL.T", "ORA-00936", "/"},
        // No table after DELETE or UPDATE.
        {"DELETE", "ORA-00903", ""},
        {"/* */delete", "ORA-00903", ""},
        {"UPDATE --x", "ORA-00903", ""},
        {"UPDATE ;", "ORA-00903", ""},
        {"DELETE FROM", "ORA-00903", ""},
        {"DELETE FROM (", "ORA-00903", ""},
        {"CREATE VIEW", "ORA-00900", "CREATE VIEW"},
        {"TRUNCATE", "ORA-00903", ""},
        {"DROP", "ORA-00900", "DROP"},
        // One statement per text; a block ends no transaction.
        {"SELECT 1 AS A FROM DUAL; DELETE FROM ORVEL.T", "ORA-00933", ""},
        {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", "ORA-00933", ""},
        {"SELECT 1 FROM DUAL;;", "ORA-00933", ""},
        {"BEGIN DELETE FROM ORVEL.T; COMMIT; END;", "PLS-00103", "COMMIT"},
        // Text values stop at 32,767 bytes.
        {"SELECT LPAD('x', 2147483647) FROM DUAL", "ORA-06502", ""},
        {"SELECT RPAD('x', 40000, 'y') FROM DUAL", "ORA-06502", ""},
        {"SELECT REPLACE(RPAD('a', 32767, 'a'), 'a', 'bb') FROM DUAL", "ORA-06502", ""},
        {"SELECT RPAD('a', 20000, 'a') || RPAD('b', 20000, 'b') FROM DUAL", "ORA-01489", ""},
        {"SELECT REGEXP_REPLACE(RPAD('a', 30000, 'a'), 'a', 'bb') FROM DUAL", "ORA-06502", ""},
        // Functions take the argument counts they read (one argument to SUBSTR read past them).
        {"SELECT SUBSTR( 2) FROM DUAL", "wrong number of arguments", "ORA_SUBSTR"},
        // The dialect's own functions are not Oracle's: user SQL cannot call them.
        {"SELECT ORA_ARITH() FROM DUAL", "ORA-00904", "ORA_ARITH"},
        {"SELECT REGEXP_SUBSTR('a') FROM DUAL", "wrong number of arguments", ""},
        // Numbers and dates.
        {"SELECT 1/0 FROM DUAL", "ORA-01476", ""},
        {"SELECT 5 * 2 / (X - 1) FROM ORVEL.T", "ORA-01476", ""},
        {"SELECT 'abc' + 1 FROM DUAL", "ORA-01722", ""},
        {"SELECT ADD_MONTHS(SYSDATE, 2147483647) FROM DUAL", "ORA-01841", ""},
        {"SELECT LAST_DAY(TO_DATE('20/12/9999', 'DD/MM/YYYY')) + 1 FROM DUAL", "ORA-01841", ""},
        {"SELECT D - 800000 * 365 FROM ORVEL.T", "ORA-01841", ""},
        {"SELECT SYSDATE + D FROM ORVEL.T", "ORA-00975", ""},
        {"SELECT 1 - SYSDATE FROM DUAL", "ORA-00932", ""},
        // Constructs with no faithful translation, refused by name.
        {"SELECT EXTRACT(HOUR FROM SYSDATE) FROM DUAL", "ORA-30076", "HOUR"},
        {"SELECT TRIM(LEADING 'ab' FROM 'abc') FROM DUAL", "ORA-30001", ""},
        {"SELECT REGEXP_SUBSTR('a', '(') FROM DUAL", "ORA-12733", ""},
        {"SELECT REGEXP_LIKE('a', 'a', 'q') FROM DUAL", "ORA-01760", ""},
        {"SELECT COUNT(DISTINCT X) OVER (PARTITION BY Y ORDER BY X) FROM ORVEL.T", "ORA-30487", ""},
        {"SELECT SUM(DISTINCT X) OVER () FROM ORVEL.T", "ORA-00900", "SUM(DISTINCT"},
        {"SELECT LISTAGG(X, '/') WITHIN GROUP () FROM ORVEL.T", "ORA-30491", ""},
        {"SELECT LISTAGG(X, '/') WITHIN GROUP (X) FROM ORVEL.T", "ORA-30491", ""},
        {"SELECT A.X FROM ORVEL.T A, ORVEL.T B WHERE A.X = B.X(+) OR A.X = 1", "ORA-00900", "(+)"},
        {"SELECT ORVEL.SEQ_NF.NEXTVAL FROM DUAL", "ORA-02289", "ORVEL.SEQ_NF"},
        {"SELECT SEQ_NF.CURRVAL FROM DUAL", "ORA-02289", "SEQ_NF"},
        {"SELECT X FROM ORVEL.T WHERE ROWNUM <= 5 ORDER BY X", "ORA-00900", "ROWNUM"},
        {"SELECT X FROM ORVEL.T WHERE ROWNUM > 1", "ORA-00900", "ROWNUM"},
        {"SELECT X FROM ORVEL.T WHERE ROWNUM <= 1 OR X = 1", "ORA-00900", "ROWNUM"},
        {"SELECT COUNT(*) FROM ORVEL.T WHERE ROWNUM <= 5", "ORA-00900", "ROWNUM"},
        {"SELECT DISTINCT ROWNUM FROM ORVEL.T", "ORA-00900", "ROWNUM"},
        {"SELECT COUNT(DISTINCT X) OVER () FROM ORVEL.T WHERE ROWNUM <= 2", "ORA-00900", "ROWNUM"},
        {"SELECT Y, ROWNUM FROM ORVEL.T GROUP BY Y", "ORA-00900", "ROWNUM"},
        {"DELETE FROM ORVEL.T WHERE ROWNUM = 1", "ORA-00900", "ROWNUM"},
    };
    for (const auto& c : cases) {
        const QString error = errorWithin(QString::fromUtf8(c.sql));
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error)) && error.contains(QLatin1String(c.names)))
            << c.sql << " -> " << error.toStdString();
    }
    // Nothing of a refused text ran.
    EXPECT_EQ(db->value(QStringLiteral("SELECT COUNT(*) FROM ORVEL.T")), "1");
}

// A caller tells a refusal from a failed statement by the error's kind, and Oracle's error by
// its number, without reading the text.
TEST_F(DialectRefusals, TranslationErrorsCarryTheirKindAndOracleNumber)
{
    using error::Kind;
    const struct {
        const char* sql;
        int number;
        Kind kind;
    } cases[] = {
        {"CREATE VIEW", 900, Kind::Unsupported},
        {"SELECT X FROM ORVEL.T WHERE ROWNUM > 1", 900, Kind::Unsupported},
        {"SELECT A.X FROM ORVEL.T A, ORVEL.T B WHERE A.X = B.X(+) OR A.X = 1", 900, Kind::Unsupported},
        {"SELECT E'a' FROM DUAL", 900, Kind::Unsupported},
        {"SELECT ORA_ARITH() FROM DUAL", 904, Kind::NotFound},
        {"SELECT * FROM SYS_TEMP_TABLE", 942, Kind::NotFound},
        {"SELECT SEQ_NF.NEXTVAL FROM DUAL", 2289, Kind::NotFound},
        {"SELECT DATE '2026-13-01' FROM DUAL", 1861, Kind::InvalidValue},
        {"DELETE", 903, Kind::Failed},
        {"SELECT 1 + FROM DUAL", 936, Kind::Failed},
    };
    for (const auto& c : cases) {
        try {
            data::dialect::translate(QString::fromUtf8(c.sql), db->catalog());
            ADD_FAILURE() << c.sql << " translated";
        } catch (const data::DatabaseError& e) {
            EXPECT_EQ(e.oracleCode(), c.number) << c.sql << " -> " << e.message().toStdString();
            EXPECT_EQ(e.kind(), c.kind) << c.sql << " -> " << error::kindName(e.kind());
        }
    }
}

TEST_F(DialectRefusals, HugeOrDeepStatementsAreAnsweredWithinSeconds)
{
    const QString deep = QStringLiteral("SELECT %1 1 %2 FROM DUAL").arg(QString(20000, u'('), QString(20000, u')'));
    EXPECT_TRUE(errorWithin(deep).contains(QStringLiteral("nested deeper than"))) << errorWithin(deep).left(200).toStdString();
    // Nested calls whose statement is 10 KB.
    QString nested = QStringLiteral("1");
    while (nested.size() < 10000) nested = QStringLiteral("TO_CHAR(") + nested + u')';
    EXPECT_FALSE(errorWithin(QStringLiteral("SELECT %1 FROM DUAL").arg(nested)).isEmpty());
    // Long flat chains translate and run (the engine's parser takes some hundred signs).
    QString signs;
    for (int k = 0; k < 20000; ++k) signs += QStringLiteral("- ");
    errorWithin(QStringLiteral("SELECT %1 1 FROM DUAL").arg(signs));
    EXPECT_EQ(db->value(QStringLiteral("SELECT %1 1 FROM DUAL").arg(signs.left(2 * 51))), "-1");
    // A 40 KB statement of operators (the engine may refuse its depth, in its own words).
    QStringList terms;
    for (int k = 0; k < 2000; ++k) terms << QStringLiteral("Y || :p + D - X / 2");
    errorWithin(QStringLiteral("SELECT %1 FROM ORVEL.T").arg(terms.join(QStringLiteral(" * "))));
    // Chains longer than the engine's 127 arguments of a function.
    const QStringList sum(1000, QStringLiteral(":p"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT D + %1 FROM ORVEL.T").arg(sum.join(u'+')), {{"p", 1}}), "2028-11-01 00:00:00");
    const QStringList texts(300, QStringLiteral("Y"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT LENGTH(%1) FROM ORVEL.T").arg(texts.join(QStringLiteral("||")))), "300");
    const QStringList quotients(300, QStringLiteral("X"));
    EXPECT_EQ(db->value(QStringLiteral("SELECT 2 / %1 FROM ORVEL.T").arg(quotients.join(u'/'))), "2.0");
}

TEST_F(DialectRefusals, EachConnectionHasItsOwnCatalogue)
{
    DialectDb a(dir.file("a.sqlite"));
    DialectDb b(dir.file("b.sqlite"));
    a.run(QStringLiteral("CREATE TABLE T (X NUMBER)"));
    b.run(QStringLiteral("CREATE TABLE T (X VARCHAR2(10))"));
    a.run(QStringLiteral("INSERT INTO T VALUES ('1,5')"));
    b.run(QStringLiteral("INSERT INTO T VALUES ('1,5')"));
    EXPECT_EQ(a.value(QStringLiteral("SELECT X FROM T")), "1.5");
    EXPECT_EQ(b.value(QStringLiteral("SELECT X FROM T")), "1,5");
    // A second connection to a file has a catalogue of its own, read from the file when it opens
    // (the data layer's driver reads it again when another connection changed the schema).
    a.run(QStringLiteral("CREATE TABLE U (N NUMBER)"));
    DialectDb a2(dir.file("a.sqlite"));
    a2.run(QStringLiteral("INSERT INTO U VALUES ('2,5')"));
    EXPECT_EQ(a.value(QStringLiteral("SELECT N FROM U")), "2.5");
    // Translation needs a prepared connection's catalogue.
    EXPECT_THROW(data::dialect::translate(QStringLiteral("SELECT 1 FROM DUAL"), nullptr), data::DatabaseError);
}

TEST_F(DialectRefusals, AConnectionThatCannotBeSetUpCompletelyRefusesToOpen)
{
    const QString file = dir.file("broken.sqlite");
    {
        const data::dialect::OwnTablesScope ownTables;
        DialectDb setup(file);
        setup.run(QStringLiteral("CREATE TABLE SYS_ROUTINE (NAME TEXT)"));  // no BODY column
    }
    try {
        DialectDb broken(file);
        ADD_FAILURE() << "opened";
    } catch (const data::DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot read the routines"))) << e.message().toStdString();
    }
    const QString named = dir.file("named.sqlite");
    {
        const data::dialect::OwnTablesScope ownTables;
        DialectDb setup(named);
        setup.run(QStringLiteral("CREATE TABLE SYS_ROUTINE(NAME TEXT PRIMARY KEY, KIND TEXT, ARG_COUNT INTEGER, BODY TEXT)"));
        setup.run(QStringLiteral("INSERT INTO SYS_ROUTINE VALUES (:n, 'FUNCTION', 0, 'SELECT 1 FROM DUAL')"),
                  {{"n", QString(300, u'X')}});  // longer than SQLite takes for a function name
    }
    try {
        DialectDb refused(named);
        ADD_FAILURE() << "opened";
    } catch (const data::DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Cannot register the routine"))) << e.message().toStdString();
    }
}

} // namespace
