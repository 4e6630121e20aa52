// erp-host sql, run as a process on a database of its own.
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct Outcome {
    int exitCode = -1;
    QString out;
    QString err;
};

class SqlCommandTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")));

    Outcome sql(const QStringList& args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ERP_DB"), dir.file(QStringLiteral("default-absent.db")));
        process.setProcessEnvironment(env);
        process.start(testsupport::binaryDir() + QStringLiteral("/bin/erp-host"), QStringList{QStringLiteral("sql")} + args);
        if (!process.waitForFinished(60000))
            return {};
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
};

TEST_F(SqlCommandTest, PrintsRowsAndRowCountsInOrder)
{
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
    const Outcome run = sql({QStringLiteral("--db=") + path, QStringLiteral("SELECT SALDO FROM PESSOA WHERE ID = 2")});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, QStringLiteral("SALDO\n12.5\n"));
}

TEST_F(SqlCommandTest, StatementsGoThroughTheOracleDialect)
{
    const Outcome run = sql({QStringLiteral("--db"), path,
                             QStringLiteral("CREATE TABLE ORVEL.NOTA (ID NUMBER, EMISSAO DATE, VALOR NUMBER(15,2))"),
                             QStringLiteral("INSERT INTO ORVEL.NOTA VALUES (1, '01/02/2026', '12,5')"),
                             QStringLiteral("INSERT INTO orvel.nota VALUES (2, '03/02/2026', NULL)"),
                             QStringLiteral("DELETE ORVEL.NOTA WHERE ID = 2"),
                             QStringLiteral("SELECT ID, EMISSAO, NVL(VALOR, 0) * 2 AS DOBRO FROM ORVEL.NOTA")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("0\n1\n1\n1\nID\tEMISSAO\tDOBRO\n1\t01/02/2026\t25\n"));
}

TEST_F(SqlCommandTest, AFailingStatementStopsWithTheEngineMessage)
{
    const Outcome run = sql({QStringLiteral("--db"), path, QStringLiteral("DELETE FROM PESSOA WHERE ID = 3"),
                         QStringLiteral("SELECT * FROM NAO_EXISTE"), QStringLiteral("DELETE FROM PESSOA")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("1\n"));
    EXPECT_TRUE(run.err.contains(QStringLiteral("no such table: NAO_EXISTE"))) << run.err.toStdString();

    const Outcome count = sql({QStringLiteral("--db"), path, QStringLiteral("SELECT COUNT(*) AS N FROM PESSOA")});
    EXPECT_EQ(count.out, QStringLiteral("N\n2\n"));
}

TEST_F(SqlCommandTest, BadArgumentsAndFilesExitWithUsage)
{
    QFile junk(dir.file(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a database, just some text long enough");
    junk.close();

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
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Outcome run = sql(c.args);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(QString::fromLatin1(c.message))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("absent.db"))));
    EXPECT_FALSE(QFile::exists(dir.file(QStringLiteral("default-absent.db"))));
}

} // namespace
