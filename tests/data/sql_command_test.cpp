// erp-host sql, run as a process on a database of its own.
#include "tests/data/fixture.h"
#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Outcome = testsupport::HostOutcome;

// GoogleTest builds a new fixture object for each test, so each one starts with a fresh directory
// and database and may change rows freely. dir has to be declared before path, whose initializer
// uses it.
class SqlCommandTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")));

    // The same constant goes into the process environment and into the SET ROLE statement of the
    // cases below, so the two agree; it stands unquoted in that statement.
    static constexpr const char* rolePassword = "s3nha-Teste#1";

    Outcome sql(const QStringList& args) { return host(QStringList{QStringLiteral("sql")} + args); }

    // The deployment is the test's own: user ORVEL, a known role password, no INI file.
    Outcome host(const QStringList& args)
    {
        // ERP_DB names a file that is not created, so a run without --db ends in an error and
        // touches no other database. The offscreen platform lets Qt start without a display.
        return testsupport::runHost(args, {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                           QStringLiteral("ERP_DB=") + dir.file(QStringLiteral("default-absent.db")),
                                           QStringLiteral("ERP_CONFIG=") + dir.file(QStringLiteral("absent.ini")),
                                           QStringLiteral("ERP_USER_NAME=orvel"),
                                           QStringLiteral("ERP_ROLE_PASSWORD=") + QString::fromLatin1(rolePassword)});
    }
};

TEST_F(SqlCommandTest, PrintsRowsAndRowCountsInOrder)
{
    // The UPDATE matches IDs 1 and 2 and prints 2, then the SELECT in the same run sees the
    // doubled balances: Bruno's 12.5 becomes 25. A date at midnight is shown without its time, one
    // at 08:30:15 with it, while the CODIGO value that looks like a stored date is printed as it
    // stands. Célia's empty columns still get their tabs, so the column count holds.
    const Outcome run = sql({QStringLiteral("--db"), path,
                         QStringLiteral("UPDATE PESSOA SET SALDO = SALDO * 2 WHERE ID <= 2"),
                         QStringLiteral("SELECT ID, NOME, SALDO, NASCIMENTO, CODIGO FROM PESSOA ORDER BY ID")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("2\n"
                                      "ID\tNOME\tSALDO\tNASCIMENTO\tCODIGO\n"
                                      "1\tAna\t50\t17/05/1990\t2020-01-01 00:00:00\n"
                                      "2\tBruno\t25\t02/11/1985 08:30:15\tB-2\n"
                                      "3\tCélia\t\t\t\n"));
}

TEST_F(SqlCommandTest, DecimalsUseAPoint)
{
    // This run also covers the --db=path spelling; the other tests pass the path as a separate
    // argument.
    const Outcome run = sql({QStringLiteral("--db=") + path, QStringLiteral("SELECT SALDO FROM PESSOA WHERE ID = 2")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("SALDO\n12.5\n"));
}

TEST_F(SqlCommandTest, StatementsGoThroughTheOracleDialect)
{
    // CREATE prints 0, and the two INSERTs and the DELETE print 1 each. The text '12,5' is read
    // with a decimal comma into the NUMBER column, so DOBRO is 12.5 * 2 = 25. The lower-case
    // orvel.nota must reach the same table, and DELETE works without FROM.
    const Outcome run = sql({QStringLiteral("--db"), path,
                             QStringLiteral("CREATE TABLE ORVEL.NOTA (ID NUMBER, EMISSAO DATE, VALOR NUMBER(15,2))"),
                             QStringLiteral("INSERT INTO ORVEL.NOTA VALUES (1, '01/02/2026', '12,5')"),
                             QStringLiteral("INSERT INTO orvel.nota VALUES (2, '03/02/2026', NULL)"),
                             QStringLiteral("DELETE ORVEL.NOTA WHERE ID = 2"),
                             QStringLiteral("SELECT ID, EMISSAO, NVL(VALOR, 0) * 2 AS DOBRO FROM ORVEL.NOTA")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("0\n1\n1\n1\nID\tEMISSAO\tDOBRO\n1\t01/02/2026\t25\n"));
}

// The Oracle constructs the library relies on, end to end: the program's database with its
// routines, one connection per run, Oracle's column names and the program's display formats.
TEST_F(SqlCommandTest, OracleConstructsGiveOracleResults)
{
    // This database is built by init-db and not by the fixture, because the cases call routines
    // such as ORVEL.PKG_ORVEL.GET_EMPRESA.
    const QString db = dir.file(QStringLiteral("host.db"));
    const Outcome created = host({QStringLiteral("init-db"), QStringLiteral("--db"), db});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    // The rows are chosen for the cases below. Weights 10.5 and 2 give company 1 a total of 12.5,
    // and the NULL weight of row 3 sorts first in descending order. The names differ in case and
    // asterisks: LIKE '*BDE*%' finds row 3 but not '*bde* sul', and row 1 joins that result only
    // through PESO = 10.5.
    const Outcome filled = sql({QStringLiteral("--db"), db,
        QStringLiteral("CREATE TABLE ORVEL_VEN.CARGA (ID NUMBER(10) PRIMARY KEY, EMPRESA NUMBER(4), SAIDA DATE, "
                       "PESO NUMBER(15,3), NOME VARCHAR2(40))"),
        QStringLiteral("INSERT INTO ORVEL_VEN.CARGA VALUES (1, 1, '05/02/2026', '10,5', 'Bde Norte')"),
        QStringLiteral("INSERT INTO ORVEL_VEN.CARGA VALUES (2, 1, '20/02/2026 14:30', 2, '*bde* sul')"),
        QStringLiteral("INSERT INTO ORVEL_VEN.CARGA VALUES (3, 2, '01/03/2026', NULL, '*BDE* leste')"),
        QStringLiteral("CREATE TABLE ORVEL_FIS.FILIAL (EMPRESA NUMBER(4), RAZAO VARCHAR2(40))"),
        QStringLiteral("INSERT INTO ORVEL_FIS.FILIAL VALUES (1, 'ALFA')")});
    ASSERT_EQ(filled.exitCode, 0) << filled.err.toStdString();

    // The cases share one database and a successful run keeps its changes, so their order matters:
    // the last one empties ORVEL_FIS.FILIAL and has to stay behind the join that expects ALFA from
    // it.
    const struct {
        QStringList statements;
        int exitCode;
        const char* output;  // how standard output ends (a block prints a count of its own);
                             // on failure, what standard error holds
    } cases[] = {
        {{"BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(2); END;",
          "SELECT USER, ORVEL.PKG_ORVEL.GET_EMPRESA, orvel.pkg_orvel.get_empresa() + 1 seguinte,"
          " ORVEL.FORMATA_CNPJ('04512398000175') FROM DUAL"},
         0,
         "USER\tORVEL.PKG_ORVEL.GET_EMPRESA\tSEGUINTE\tORVEL.FORMATA_CNPJ('04512398000175')\n"
         "ORVEL\t2\t3\t04.512.398/0001-75\n"},
        {{"SELECT SYSDATE FROM DUAL WHERE SYSDATE < '01/01/2000'"}, 0, "SYSDATE\n"},
        {{"SELECT ID, TRUNC(SAIDA), TO_CHAR(ID, '09'), DECODE(EMPRESA, 1, 'um', 'outro'), SUBSTR(NOME, 0, 3) || NULL,"
          " CAST(NOME AS VARCHAR2(4)) FROM ORVEL_VEN.CARGA ORDER BY PESO DESC"},
         0,
         "ID\tTRUNC(SAIDA)\tTO_CHAR(ID,'09')\tDECODE(EMPRESA,1,'UM','OUTRO')\tSUBSTR(NOME,0,3)||NULL\tCAST(NOMEASVARCHAR2(4))\n"
         "3\t01/03/2026\t 03\toutro\t*BD\t*BDE\n"
         "1\t05/02/2026\t 01\tum\tBde\tBde \n"
         "2\t20/02/2026\t 02\tum\t*bd\t*bde\n"},
        // Text a function wrote in the form dates are kept in stays text; a date is written as one.
        {{"SELECT TO_CHAR(TRUNC(SAIDA), 'YYYY-MM-DD HH24:MI:SS') TEXTO, 'x' || TRUNC(SAIDA) JUNTO, TRUNC(SAIDA) DIA"
          " FROM ORVEL_VEN.CARGA WHERE ID = 1"},
         0, "TEXTO\tJUNTO\tDIA\n2026-02-05 00:00:00\tx05/02/2026\t05/02/2026\n"},
        {{"SELECT C.ID, SUM(C.PESO) OVER (PARTITION BY C.EMPRESA) TOTAL, ROW_NUMBER() OVER (PARTITION BY C.EMPRESA"
          " ORDER BY C.ID DESC) SEQ, F.RAZAO FROM ORVEL_VEN.CARGA C LEFT OUTER JOIN ORVEL_FIS.FILIAL F"
          " ON F.EMPRESA = C.EMPRESA ORDER BY C.ID"},
         0, "ID\tTOTAL\tSEQ\tRAZAO\n1\t12.5\t2\tALFA\n2\t12.5\t1\tALFA\n3\t\t1\t\n"},
        {{"SELECT EMPRESA, LISTAGG(ID, '/') WITHIN GROUP (ORDER BY ID DESC) FROM ORVEL_VEN.CARGA GROUP BY EMPRESA ORDER BY 1"},
         0, "EMPRESA\tLISTAGG(ID,'/')WITHINGROUP(ORDERBYIDDESC)\n1\t2/1\n2\t3\n"},
        // Text literals compared with a date are dates; LIKE is case-sensitive.
        {{"SELECT * FROM (SELECT ID, NVL(PESO, 0) * 2 FROM ORVEL_VEN.CARGA WHERE SAIDA BETWEEN '10/02/2026' AND '28/02/2026')",
          "SELECT COUNT(*) FROM ORVEL_VEN.CARGA WHERE SAIDA > '01/01/2027'",
          "SELECT ID, NOME, PESO FROM ORVEL_VEN.CARGA WHERE NOME LIKE '*BDE*%' OR PESO = 10.5 ORDER BY ID"},
         0, "ID\tNVL(PESO,0)*2\n2\t4\nCOUNT(*)\n0\nID\tNOME\tPESO\n1\tBde Norte\t10.5\n3\t*BDE* leste\t\n"},
        {{QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY %1").arg(QLatin1String(rolePassword)),
          "SELECT COUNT(*) FROM DUAL"},
         0, "COUNT(*)\n1\n"},
        {{"SET ROLE ORVEL_USER IDENTIFIED BY errada", "SELECT COUNT(*) FROM DUAL"}, 1,
         "ORA-01979: missing or invalid password for role 'ORVEL_USER'"},
        {{"BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(1); DELETE ORVEL_FIS.FILIAL WHERE EMPRESA = ORVEL.PKG_ORVEL.GET_EMPRESA; END;",
          "SELECT COUNT(*) FROM ORVEL_FIS.FILIAL"},
         0, "COUNT(*)\n0\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statements.join(u'\n').toStdString());
        // All statements of a case go to one process, hence one connection. That is how
        // SET_EMPRESA(2) in the first statement is still in force in the second, which prints 2
        // and, with one added, 3.
        const Outcome run = sql(QStringList{QStringLiteral("--db"), db} + c.statements);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QString expected = QString::fromUtf8(c.output);
        if (c.exitCode == 0)
            EXPECT_TRUE(run.out.endsWith(expected)) << run.out.toStdString();
        else
            EXPECT_TRUE(run.err.contains(expected)) << run.err.toStdString();
    }
}

TEST_F(SqlCommandTest, EachRowStaysOneLine)
{
    // A raw tab or line break in a value or column name would read as a column or row separator,
    // so each is written as a backslash and a letter. The backslash itself is doubled, which keeps
    // a literal backslash followed by t distinct from an escaped tab.
    const Outcome run = sql({QStringLiteral("--db"), path,
                             QStringLiteral("SELECT 'a\tb' AS \"T\tAB\", 'c\nd' AS N, 'e\\f\r' AS B FROM DUAL")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    // In this literal a single \t or \n is a real separator, and a doubled backslash is one
    // printed backslash.
    EXPECT_EQ(run.out, QStringLiteral("T\\tAB\tN\tB\na\\tb\tc\\nd\te\\\\f\\r\n"));
}

TEST_F(SqlCommandTest, AStatementMayOpenWithACommentAndTwoDashesEndTheOptions)
{
    // An argument that begins with two dashes is a statement when a space or line break follows
    // them, and a lone "--" ends the options. A null out marks the case that has to fail.
    const struct {
        QStringList args;
        const char* out;
    } cases[] = {
        {{QStringLiteral("--db"), path, QStringLiteral("-- one person\nSELECT NOME FROM PESSOA WHERE ID = 1")},
         "NOME\nAna\n"},
        {{QStringLiteral("--db"), path, QStringLiteral("--\nSELECT COUNT(*) AS N FROM PESSOA")}, "N\n3\n"},
        {{QStringLiteral("--db"), path, QStringLiteral("--"), QStringLiteral("--db")}, nullptr},
        {{QStringLiteral("--db"), path, QStringLiteral("--"), QStringLiteral("SELECT 1 AS X FROM DUAL")}, "X\n1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Outcome run = sql(c.args);
        if (c.out) {
            EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
            EXPECT_EQ(run.out, QString::fromUtf8(c.out));
        } else {
            // After "--" even "--db" is a statement, which the engine refuses.
            EXPECT_EQ(run.exitCode, 1);
            // Exit code 1 already sets the engine's refusal apart from a usage error, which exits
            // with 2; the message check confirms that option parsing did not reject the argument.
            EXPECT_FALSE(run.err.contains(QStringLiteral("unknown option"))) << run.err.toStdString();
        }
    }
}

TEST_F(SqlCommandTest, AFailingStatementStopsWithTheEngineMessage)
{
    // The second statement fails, and the third would empty the table if the run went on.
    const Outcome run = sql({QStringLiteral("--db"), path, QStringLiteral("DELETE FROM PESSOA WHERE ID = 3"),
                         QStringLiteral("SELECT * FROM NAO_EXISTE"), QStringLiteral("DELETE FROM PESSOA")});
    EXPECT_EQ(run.exitCode, 1);
    // Only the first DELETE's count appears: it was printed before the failure, and the later
    // rollback does not take it back.
    EXPECT_EQ(run.out, QStringLiteral("1\n"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("no such table: NAO_EXISTE"))) << run.err.toStdString();

    // The run was one transaction, rolled back at the failure: the first DELETE is undone too.
    const Outcome count = sql({QStringLiteral("--db"), path, QStringLiteral("SELECT COUNT(*) AS N FROM PESSOA")});
    // Three rows are left, so neither DELETE had a lasting effect.
    EXPECT_EQ(count.out, QStringLiteral("N\n3\n"));
}

TEST_F(SqlCommandTest, BadArgumentsAndFilesExitWithUsage)
{
    // Two unusable files: one with plain text, one with no bytes at all. The empty one needs a
    // check of its own, since SQLite opens a zero-length file as a valid empty database.
    QFile junk(dir.file(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a database, just some text long enough");
    junk.close();
    QFile empty(dir.file(QStringLiteral("empty.db")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();

    // The unknown option is reported although that run names no database and the default one is
    // absent, so options are checked before the file is looked up. A missing path, a directory,
    // foreign content and an empty file each have their own message.
    const struct {
        QStringList args;
        const char* message;
    } cases[] = {
        {{QStringLiteral("--db"), path}, "no statement given"},
        {{QStringLiteral("--db")}, "--db needs a file name"},
        {{QStringLiteral("--frobnicate"), QStringLiteral("SELECT 1")}, "unknown option: --frobnicate"},
        {{QStringLiteral("--db"), dir.file(QStringLiteral("absent.db")), QStringLiteral("SELECT 1")},
         "database file not found"},
        {{QStringLiteral("SELECT 1")}, "database file not found"}, // the default path ($ERP_DB)
        {{QStringLiteral("--db"), dir.path(), QStringLiteral("SELECT 1")}, "not a database file"},
        {{QStringLiteral("--db"), junk.fileName(), QStringLiteral("SELECT 1")}, "not an SQLite database"},
        {{QStringLiteral("--db"), empty.fileName(), QStringLiteral("SELECT 1")}, "empty file, not a database"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Outcome run = sql(c.args);
        // Exit code 2 means the run was refused before any statement was executed; a statement
        // that fails in the engine gives 1.
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    // SQLite by default creates a missing file on opening, so a mistyped path could leave an empty
    // database behind. Neither the path given with --db nor the default from ERP_DB may exist
    // after these runs.
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("absent.db"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("default-absent.db"))));
}

} // namespace
