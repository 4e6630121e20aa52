// init-db on a PostgreSQL server: the schema in one transaction on an empty database, a database
// that holds something refused unless --force, and what the server backend does not do yet.
#include "tests/host_database/database_fixture.h"

#include "host/database/init_db_command.h"
#include "tests/support/test_server.h"

#include <QTextStream>

#include <gtest/gtest.h>

using hostdbtest::Session;

namespace {

struct CommandRun {
    int exitCode;
    QString out;
    QString err;
};

CommandRun initDb(const QStringList& args)
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.exitCode = hostdb::InitDbCommand::run(args, QStringLiteral("/nonexistent/default.db"), out, err, nullptr);
    out.flush();
    err.flush();
    return run;
}

qint64 scalar(const QString& location, const QString& sql)
{
    Session s(location);
    return s.sql.scalar(sql).toLongLong();
}

} // namespace

TEST(ServerInitDb, CreatesTheSchemaOnAnEmptyDatabaseAndRefusesOneThatHoldsSomething)
{
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_host_database.postgres registration";
    qputenv("ERP_ROLE_PASSWORD", QByteArray("s3nha-do-perfil"));
    const QString location = testsupport::TestServer::freshDatabase();

    const CommandRun created = initDb({QStringLiteral("--db"), location});
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.out.startsWith(QStringLiteral("Created postgresql://"))) << created.out.toStdString();
    const qint64 messages = scalar(location, QStringLiteral("SELECT COUNT(*) FROM ORVEL.MENSAGEM_ERRO"));
    EXPECT_GT(messages, 0);
    EXPECT_GT(scalar(location, QStringLiteral("SELECT COUNT(*) FROM SYS_ROUTINE")), 0);
    EXPECT_EQ(scalar(location, QStringLiteral("SELECT COUNT(*) FROM ORVEL_FRO.CONHECIMENTO_FRETE")), 0);

    const CommandRun again = initDb({QStringLiteral("--db"), location});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(again.err.contains(QStringLiteral("is not empty"))) << again.err.toStdString();

    const CommandRun forced = initDb({QStringLiteral("--db"), location, QStringLiteral("--force")});
    ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(scalar(location, QStringLiteral("SELECT COUNT(*) FROM ORVEL.MENSAGEM_ERRO")), messages);

    const CommandRun demo = initDb({QStringLiteral("--db"), testsupport::TestServer::freshDatabase(), QStringLiteral("--demo")});
    EXPECT_EQ(demo.exitCode, 2);
    EXPECT_TRUE(demo.err.contains(QStringLiteral("--demo is not available on PostgreSQL"))) << demo.err.toStdString();
    qunsetenv("ERP_ROLE_PASSWORD");
}

TEST(ServerInitDb, AFailureMidwayLeavesTheDatabaseEmpty)
{
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_host_database.postgres registration";
    qputenv("ERP_ROLE_PASSWORD", QByteArray("s3nha-do-perfil"));
    const QString location = testsupport::TestServer::freshDatabase();
    // The server refuses the company table once the tables before it were made (an event trigger,
    // kept outside the public schema so that the database still counts as empty).
    testsupport::TestServer::run(location, QStringLiteral(R"(
        CREATE FUNCTION oracle.refuse_company() RETURNS event_trigger LANGUAGE plpgsql AS $$
        BEGIN
          IF EXISTS (SELECT 1 FROM pg_event_trigger_ddl_commands()
                     WHERE object_identity = 'public.orvel_fis__empresa') THEN
            RAISE EXCEPTION 'company table refused';
          END IF;
        END $$;
        CREATE EVENT TRIGGER refuse_company ON ddl_command_end EXECUTE FUNCTION oracle.refuse_company();
    )"));
    const CommandRun broken = initDb({QStringLiteral("--db"), location});
    qunsetenv("ERP_ROLE_PASSWORD");
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("company table refused"))) << broken.err.toStdString();
    EXPECT_EQ(scalar(location, QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname = 'public'")), 0);
}
