// init-db on a PostgreSQL server: the schema in one transaction on an empty database, a database
// that holds something refused unless --force, the demo data, and the routines as the session's
// functions.
#include "tests/host_database/database_fixture.h"

#include "host/database/init_db_command.h"
#include "platform/data/dialect/own_tables_scope.h"
#include "tests/support/test_server.h"

#include "platform/error/database_error.h"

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
    {
        const data::dialect::OwnTablesScope ownTables;  // the builder's table
        EXPECT_GT(scalar(location, QStringLiteral("SELECT COUNT(*) FROM SYS_ROUTINE")), 0);
    }
    EXPECT_EQ(scalar(location, QStringLiteral("SELECT COUNT(*) FROM ORVEL_FRO.CONHECIMENTO_FRETE")), 0);

    const CommandRun again = initDb({QStringLiteral("--db"), location});
    EXPECT_EQ(again.exitCode, 2);
    EXPECT_TRUE(again.err.contains(QStringLiteral("is not empty"))) << again.err.toStdString();

    const CommandRun forced = initDb({QStringLiteral("--db"), location, QStringLiteral("--force")});
    ASSERT_EQ(forced.exitCode, 0) << forced.err.toStdString();
    EXPECT_EQ(scalar(location, QStringLiteral("SELECT COUNT(*) FROM ORVEL.MENSAGEM_ERRO")), messages);

    qunsetenv("ERP_ROLE_PASSWORD");
}

TEST(ServerInitDb, TheDemoDataAndTheRoutinesRunOnTheServer)
{
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_host_database.postgres registration";
    qputenv("ERP_ROLE_PASSWORD", QByteArray("s3nha-do-perfil"));
    const QString location = testsupport::TestServer::freshDatabase();
    const CommandRun demo = initDb({QStringLiteral("--db"), location, QStringLiteral("--demo")});
    qunsetenv("ERP_ROLE_PASSWORD");
    ASSERT_EQ(demo.exitCode, 0) << demo.err.toStdString();
    EXPECT_EQ(scalar(location, QStringLiteral("SELECT COUNT(*) FROM ORVEL_FIS.EMPRESA")), 3);

    Session s(location);
    // What it loaded is analyzed at once, not left to autovacuum: no table of the public schema is
    // still without a row estimate (-1 until analyzed; the server's catalog, asked directly).
    data::ResultSet unanalyzed;
    s.connection->execute(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_class WHERE relkind = 'r'"
                                         " AND relnamespace = 'public'::regnamespace AND reltuples < 0"),
                          {}, &unanalyzed);
    EXPECT_EQ(unanalyzed.rows.value(0).value(0).toLongLong(), 0);
    EXPECT_EQ(s.sql.scalar(QStringLiteral("SELECT ORVEL.FORMATA_CNPJ('04512398000175') FROM DUAL")).toString(),
              QStringLiteral("04.512.398/0001-75"));
    // The current company is the session's own, and a routine's text result compares with a number.
    s.sql.run(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:1); END;"), {2});
    EXPECT_EQ(s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVEL_FIS.EMPRESA WHERE CODIGO_EMPRESA = "
                                          "NVL(ORVEL.PKG_ORVEL.GET_EMPRESA, CODIGO_EMPRESA)")).toInt(), 1);
    Session other(location);
    EXPECT_TRUE(other.sql.scalar(QStringLiteral("SELECT ORVEL.PKG_ORVEL.GET_EMPRESA FROM DUAL")).isNull());
    EXPECT_EQ(s.sql.scalar(QStringLiteral("SELECT orvel.pkg_erro.mensagem_erro('ORA-00001: chave') FROM DUAL")).toString(),
              QStringLiteral("Registro já cadastrado. Verifique os dados informados."));
}

TEST(ServerInitDb, AFailureMidwayLeavesTheDatabaseEmpty)
{
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_host_database.postgres registration";
    qputenv("ERP_ROLE_PASSWORD", QByteArray("s3nha-do-perfil"));
    const QString location = testsupport::TestServer::freshDatabase();
    // The server refuses the company table once the tables before it were made (an event trigger,
    // kept outside the public schema so that the database still counts as empty).
    testsupport::TestServer::runAsAdministrator(location, QStringLiteral(R"(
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
    // The server's catalog, which the Oracle dialect does not reach: asked of the engine directly.
    Session s(location);
    data::ResultSet tables;
    s.connection->execute(QStringLiteral("SELECT COUNT(*) FROM pg_catalog.pg_tables WHERE schemaname = 'public'"), {},
                          &tables);
    EXPECT_EQ(tables.rows.value(0).value(0).toLongLong(), 0);
}

// SET ROLE ... IDENTIFIED BY checks the password against the stored check value, as on SQLite;
// a refusal names the role and never the password given.
TEST(ServerInitDb, SetRoleChecksThePasswordTheSchemaStores)
{
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_host_database.postgres registration";
    qputenv("ERP_ROLE_PASSWORD", QByteArray("s3nha-do-perfil"));
    const QString location = testsupport::TestServer::freshDatabase();
    const CommandRun created = initDb({QStringLiteral("--db"), location});
    qunsetenv("ERP_ROLE_PASSWORD");
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();

    Session s(location);
    {
        const data::dialect::OwnTablesScope ownTables;  // the builder's table
        EXPECT_TRUE(s.sql.scalar(QStringLiteral("SELECT PASSWORD_HASH FROM SYS_ROLE WHERE NAME = 'ORVEL_USER'"))
                        .toString().startsWith(QStringLiteral("pbkdf2-sha256$")));
    }
    EXPECT_NO_THROW(s.sql.run(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY s3nha-do-perfil")));
    // Read as a query it is checked the same way.
    EXPECT_TRUE(s.sql.scalar(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY s3nha-do-perfil")).isNull());
    EXPECT_THROW(s.sql.scalar(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY s3nha-errada")), data::DatabaseError);
    data::ResultSet role;  // the server's setting, asked of the engine directly
    s.connection->execute(QStringLiteral("SELECT current_setting('erp.role')"), {}, &role);
    EXPECT_EQ(role.rows.value(0).value(0).toString(), QStringLiteral("ORVEL_USER"));
    const struct {
        const char* statement;
        const char* refusal;
    } refused[] = {
        {"SET ROLE ORVEL_USER IDENTIFIED BY s3nha-errada", "'ORVEL_USER'"},
        {"SET ROLE ORVEL_USER IDENTIFIED BY \"s3nha-do-perfil \"", "'ORVEL_USER'"},
        {"SET ROLE ORVEL_USER", "'ORVEL_USER'"},
        {"SET ROLE OUTRO IDENTIFIED BY s3nha-do-perfil", "'OUTRO'"},
    };
    for (const auto& c : refused) {
        try {
            s.sql.run(QString::fromUtf8(c.statement));
            ADD_FAILURE() << c.statement << " was accepted";
        } catch (const data::DatabaseError& e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("ORA-01979"))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QLatin1String(c.refusal))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(QStringLiteral("s3nha"))) << e.message().toStdString();
        }
    }
}
