// erp-host sql keeps Oracle's transaction model, on the backend under test: a run is one
// transaction that COMMIT, ROLLBACK, SAVEPOINT and ROLLBACK TO work on as in Oracle, a definition
// commits, a failing statement stops the run with exit 1 and rolls back what was not committed,
// and a run that ends normally commits; a script file runs the same way.
#include "tests/data/fixture.h"
#include "tests/support/host_process.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using Outcome = testsupport::HostOutcome;

class SqlTransactionTest : public datatest::EngineTest {
protected:
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")), GetParam());

    Outcome sql(const QStringList& statements)
    {
        return testsupport::runHost(QStringList{QStringLiteral("sql"), QStringLiteral("--db"), path} + statements,
                                    {QStringLiteral("QT_QPA_PLATFORM=offscreen"),
                                     QStringLiteral("ERP_CONFIG=") + dir.file(QStringLiteral("absent.ini")),
                                     QStringLiteral("ERP_USER_NAME=orvel")});
    }

    // The IDs left in PESSOA, in order, joined by ','.
    QString ids()
    {
        const Outcome run = sql({QStringLiteral("SELECT ID FROM PESSOA ORDER BY ID")});
        QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
        if (!lines.isEmpty())
            lines.removeFirst();  // the header
        return lines.join(u',');
    }
};

TEST_P(SqlTransactionTest, CommitRollbackAndSavepointsWorkAsInOracle)
{
    const struct {
        QStringList statements;
        const char* out;
        const char* ids;  // PESSOA afterwards
    } cases[] = {
        // ROLLBACK undoes the run's changes so far; COMMIT alone is no error.
        {{"DELETE FROM PESSOA", "ROLLBACK"}, "3\n0\n", "1,2,3"},
        {{"COMMIT"}, "0\n", "1,2,3"},
        // ROLLBACK TO undoes back to the savepoint; the rest commits when the run ends.
        {{"DELETE FROM PESSOA WHERE ID = 1", "SAVEPOINT A", "DELETE FROM PESSOA WHERE ID = 2", "ROLLBACK TO A"},
         "1\n0\n1\n0\n", "2,3"},
        // Oracle's spellings: WORK, ROLLBACK TO SAVEPOINT, a final ';', a savepoint set again moves.
        {{"SAVEPOINT B;", "DELETE FROM PESSOA WHERE ID = 2", "SAVEPOINT C", "SAVEPOINT B",
          "DELETE FROM PESSOA WHERE ID = 3", "ROLLBACK WORK TO SAVEPOINT B", "ROLLBACK TO C", "COMMIT WORK"},
         "0\n1\n0\n0\n1\n0\n0\n0\n", "3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statements.join(QStringLiteral(" | ")).toStdString());
        const Outcome run = sql(c.statements);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.out, QString::fromUtf8(c.out));
        EXPECT_EQ(ids(), QString::fromUtf8(c.ids));
    }
}

TEST_P(SqlTransactionTest, AFailureStopsTheRunAndRollsBackWhatWasNotCommitted)
{
    const Outcome run = sql({QStringLiteral("DELETE FROM PESSOA WHERE ID = 3"), QStringLiteral("COMMIT"),
                             QStringLiteral("DELETE FROM PESSOA WHERE ID = 1"),
                             QStringLiteral("UPDATE PESSOA SET NOME = NAO_EXISTE(NOME)"),
                             QStringLiteral("DELETE FROM PESSOA")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("1\n0\n1\n"));
    EXPECT_TRUE(run.err.startsWith(QLatin1String("ORA-00904"))) << run.err.toStdString();
    EXPECT_EQ(ids(), QStringLiteral("1,2"));

    const Outcome never = sql({QStringLiteral("DELETE FROM PESSOA WHERE ID = 1"), QStringLiteral("ROLLBACK TO NUNCA")});
    EXPECT_EQ(never.exitCode, 1);
    EXPECT_TRUE(never.err.startsWith(QLatin1String("ORA-01086: savepoint 'NUNCA'"))) << never.err.toStdString();
    EXPECT_EQ(ids(), QStringLiteral("1,2"));
}

// A definition commits what came before it and itself, as in Oracle.
TEST_P(SqlTransactionTest, ADefinitionCommits)
{
    const Outcome run = sql({QStringLiteral("DELETE FROM PESSOA WHERE ID = 1"),
                             QStringLiteral("CREATE TABLE ORVEL.MARCA (N NUMBER)"), QStringLiteral("ROLLBACK"),
                             QStringLiteral("SELECT COUNT(*) AS N FROM ORVEL.MARCA")});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("1\n0\n0\nN\n0\n"));
    EXPECT_EQ(ids(), QStringLiteral("2,3"));
}

// A script: statements end with ';' or a '/' line, a PL/SQL block with the '/' line; the same
// transaction as statements given one by one.
TEST_P(SqlTransactionTest, AScriptFileRunsAsOneTransaction)
{
    const QString script = dir.file(QStringLiteral("script.sql"));
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("-- clean-up; of the first rows\n"
               "DELETE FROM PESSOA WHERE ID = 1;\n"
               "COMMIT;\n"
               "BEGIN\n"
               "  UPDATE PESSOA SET NOME = 'x;y' WHERE ID = 2;\n"
               "  DELETE FROM PESSOA WHERE ID = 3;\n"
               "END;\n"
               "/\n"
               "SELECT NOME FROM PESSOA\n"
               "/\n"
               "SELECT NAO_EXISTE(1) FROM DUAL;\n"
               "DELETE FROM PESSOA;\n");
    file.close();
    Outcome run = sql({QStringLiteral("--file"), script});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, QStringLiteral("1\n0\n2\nNOME\nx;y\n"));
    EXPECT_TRUE(run.err.startsWith(QLatin1String("ORA-00904"))) << run.err.toStdString();
    EXPECT_EQ(ids(), QStringLiteral("2,3"));

    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("DELETE FROM PESSOA WHERE ID = 3;\n");
    file.close();
    run = sql({QStringLiteral("--file=") + script});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(ids(), QStringLiteral("2"));

    // A script of comments only is an empty run; one that cannot be read is bad input.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("-- nothing to do\n/* yet */\n");
    file.close();
    run = sql({QStringLiteral("--file"), script});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString());
    run = sql({QStringLiteral("--file"), dir.file(QStringLiteral("absent.sql"))});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QLatin1String("cannot read the script"))) << run.err.toStdString();
}

INSTANTIATE_ON_ENGINES(SqlTransactionTest);

} // namespace
