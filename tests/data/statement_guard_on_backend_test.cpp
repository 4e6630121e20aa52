// Only Oracle's SQL reaches the engine, on the backend under test (SQLite, or the server
// $ERP_TEST_PG names): the engines' own commands and functions, of either engine, are refused by
// name with an ORA- error and leave no trace; the dialect's record of temporary tables is out of
// reach, and a bad row in it never runs at connect nor breaks the connection.
#include "platform/data/connection.h"
#include "platform/data/database.h"
#include "platform/data/dialect/own_tables_scope.h"
#include "platform/data/query.h"
#include "platform/error/database_error.h"
#include "tests/data/fixture.h"
#include "tests/support/temp_dir.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using datatest::errorOf;

namespace {

class StatementGuardOnBackendTest : public datatest::EngineTest {
protected:
    testsupport::TempDir dir;
    QString path = datatest::createFixture(dir.file(QStringLiteral("erp.db")), GetParam());
    bool postgres = path.startsWith(QLatin1String("postgresql://"));

    // Runs one text through the data layer on a connection of its own; its error or "<no error>".
    QString errorOfStatement(const QString& sql)
    {
        data::Connection connection(path, datatest::user());
        data::Database database(QStringLiteral("Guard_Base"));
        database.attach(&connection);
        return errorOf([&] {
            data::Query q;
            q.setDatabaseName(QStringLiteral("Guard_Base"));
            q.setSql({sql});
            q.execSql();
        });
    }

    QString scalar(const QString& sql)
    {
        data::Connection connection(path, datatest::user());
        data::Database database(QStringLiteral("Guard_Base"));
        database.attach(&connection);
        data::Query q;
        q.setDatabaseName(QStringLiteral("Guard_Base"));
        q.setSql({sql});
        q.open();
        return q.field(0).value().toString();
    }
};

TEST_P(StatementGuardOnBackendTest, EngineCommandsAndFunctionsAreRefusedByName)
{
    const QString probe = dir.file(QStringLiteral("probe"));
    const struct {
        QString sql;
        const char* error;  // the message's start
        const char* names;  // what it must name
    } cases[] = {
        // SQLite's own commands and functions
        {QStringLiteral("ATTACH DATABASE '%1' AS X").arg(probe), "ORA-00900", "ATTACH"},
        {QStringLiteral("VACUUM INTO '%1'").arg(probe), "ORA-00900", "VACUUM"},
        {QStringLiteral("PRAGMA writable_schema = ON"), "ORA-00900", "PRAGMA"},
        {QStringLiteral("REPLACE INTO PESSOA (ID, NOME) VALUES (1, 'x')"), "ORA-00900", "REPLACE"},
        {QStringLiteral("INSERT OR REPLACE INTO PESSOA (ID, NOME) VALUES (1, 'x')"), "ORA-00925", ""},
        {QStringLiteral("SELECT sqlite_version() FROM DUAL"), "ORA-00904", "SQLITE_VERSION"},
        {QStringLiteral("SELECT * FROM sqlite_master"), "ORA-00942", "SQLITE_MASTER"},
        {QStringLiteral("SELECT [NOME] FROM PESSOA"), "ORA-00911", "["},
        // PostgreSQL's
        {QStringLiteral("COPY (SELECT 1) TO PROGRAM 'touch %1'").arg(probe), "ORA-00900", "COPY"},
        {QStringLiteral("SELECT pg_read_file('/etc/hostname') FROM DUAL"), "ORA-00904", "PG_READ_FILE"},
        {QStringLiteral("SELECT * FROM pg_catalog.pg_authid"), "ORA-00942", "PG_CATALOG.PG_AUTHID"},
        {QStringLiteral("SELECT oracle.utl_file.fopen('/tmp', 'x', 'w') FROM DUAL"), "ORA-00904", "UTL_FILE"},
        {QStringLiteral("ALTER ROLE orvel PASSWORD 'nova'"), "ORA-00900", "ALTER ROLE"},
        {QStringLiteral("DO $$ BEGIN PERFORM 1; END $$"), "ORA-00900", "DO"},
        {QStringLiteral("SELECT E'\\'', pg_read_file('/etc/hostname') --' FROM DUAL"), "ORA-00900", "E'...'"},
        {QStringLiteral("SELECT $$ ' $$, pg_read_file('/etc/hostname') --' FROM DUAL"), "ORA-00911", "$"},
        {QStringLiteral("SET search_path = pg_catalog"), "ORA-00900", "SET"},
        {QStringLiteral("DROP SCHEMA public CASCADE"), "ORA-00900", "DROP SCHEMA"},
        {QStringLiteral("SELECT * INTO COPIA FROM PESSOA"), "ORA-00900", "SELECT ... INTO"},
        {QStringLiteral("SELECT NOME::bytea, pg_read_file('/etc/hostname') FROM PESSOA"), "ORA-00911", "::"},
        // either engine's function inside a PL/SQL block or a routine call
        {QStringLiteral("BEGIN pg_read_file('/etc/hostname'); END;"), "ORA-00904", "PG_READ_FILE"},
        {QStringLiteral("BEGIN UPDATE PESSOA SET NOME = sqlite_version(); END;"), "ORA-00904", "SQLITE_VERSION"},
        // a function neither Oracle's nor a routine of the database
        {QStringLiteral("SELECT NAO_EXISTE(1) FROM DUAL"), "ORA-00904", "NAO_EXISTE"},
        {QStringLiteral("SELECT 1, pg_read_file('/etc/hostname') AS X FROM DUAL"), "ORA-00904", "PG_READ_FILE"},
        {QStringLiteral("SELECT char(65) FROM DUAL"), "ORA-00904", "CHAR"},
        {QStringLiteral("CREATE VIEW V_ARQUIVO AS SELECT 1 AS N FROM DUAL A JOIN DUAL B ON pg_read_file('/etc/hostname') "
                        "IS NOT NULL"),
         "ORA-00904", "PG_READ_FILE"},
        {QStringLiteral("SELECT * FROM pragma_table_info('PESSOA')"), "ORA-00904", "PRAGMA_TABLE_INFO"},
        {QStringLiteral("SELECT ORVEL.PKG_NENHUM.F(1) FROM DUAL"), "ORA-00904", "ORVEL.PKG_NENHUM.F"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql.toStdString());
        const QString error = errorOfStatement(c.sql);
        EXPECT_TRUE(error.startsWith(QLatin1String(c.error))) << error.toStdString();
        EXPECT_TRUE(error.contains(QLatin1String(c.names), Qt::CaseInsensitive)) << error.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(probe));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NOME FROM PESSOA WHERE ID = 1")), QStringLiteral("Ana"));
}

// ALTER USER carries a password: refused before the server (and its log) sees it, never echoed.
TEST_P(StatementGuardOnBackendTest, AlterUserNeverReachesTheServer)
{
    const QString error = errorOfStatement(QStringLiteral("ALTER USER ORVEL IDENTIFIED BY \"s3gr3d0-novo\""));
    EXPECT_TRUE(error.startsWith(QLatin1String("ORA-01031"))) << error.toStdString();
    EXPECT_FALSE(error.contains(QLatin1String("s3gr3d0")));
}

// Oracle's statements, functions, types and names the guard must let through.
TEST_P(StatementGuardOnBackendTest, OracleStatementsStillRun)
{
    const char* const statements[] = {
        "CREATE TABLE ORVEL.GUARDA (ID NUMBER(10) PRIMARY KEY, NOME VARCHAR2(20) DEFAULT 'x', "
        "VALOR NUMBER(15,2) CHECK (VALOR >= 0), DIA DATE)",
        "CREATE INDEX ORVEL.GUARDA_NOME ON ORVEL.GUARDA (NOME)",
        "INSERT INTO ORVEL.GUARDA (ID, NOME, VALOR, DIA) VALUES (1, 'um', 2.5, TO_DATE('05/03/2024', 'DD/MM/YYYY'))",
        "INSERT INTO ORVEL.GUARDA SELECT ID + 10, SUBSTR(NOME, 1, 3), NVL(SALDO, 0), NASCIMENTO FROM PESSOA WHERE ID = 1",
        "UPDATE ORVEL.GUARDA G SET VALOR = ROUND(VALOR * 2, 2) WHERE G.ID = 1",
        "CREATE VIEW ORVEL.V_GUARDA (ID, TOTAL) AS SELECT ID, CAST(VALOR AS NUMBER(15,2)) FROM ORVEL.GUARDA",
        "SELECT COUNT(*), MAX(LENGTH(NOME)), LISTAGG(NOME, ',') WITHIN GROUP (ORDER BY ID) FROM ORVEL.GUARDA",
        "WITH Q (N) AS (SELECT ID FROM ORVEL.GUARDA) SELECT ROW_NUMBER() OVER (PARTITION BY N ORDER BY N) FROM Q",
        "SELECT TRIM(LEADING '0' FROM '007'), EXTRACT(YEAR FROM DIA), DECODE(ID, 1, 'a', 'b') FROM ORVEL.GUARDA",
        "SELECT ID FROM ORVEL.GUARDA WHERE ID IN (SELECT ID FROM PESSOA) AND EXISTS (SELECT 1 FROM DUAL)",
        "DELETE FROM ORVEL.GUARDA WHERE ID = 11",
        "DROP VIEW ORVEL.V_GUARDA",
        "TRUNCATE TABLE ORVEL.GUARDA",
        "DROP TABLE ORVEL.GUARDA",
    };
    data::Connection connection(path, datatest::user());
    data::Database database(QStringLiteral("Guard_Base"));
    database.attach(&connection);
    for (const char* sql : statements) {
        SCOPED_TRACE(sql);
        EXPECT_EQ(errorOf([&] {
                      data::Query q;
                      q.setDatabaseName(QStringLiteral("Guard_Base"));
                      q.setSql({QString::fromUtf8(sql)});
                      q.execSql();
                  }),
                  QStringLiteral("<no error>"));
    }
}

// The record of temporary tables takes no user SQL, and what each connection runs from it is one
// checked CREATE TEMP TABLE: a row written there behind the dialect's back is skipped, reported,
// and never breaks the connection.
TEST_P(StatementGuardOnBackendTest, TheTemporaryTableRecordIsOutOfReachAndCheckedAtConnect)
{
    EXPECT_EQ(errorOfStatement(QStringLiteral("CREATE GLOBAL TEMPORARY TABLE ORVEL.LISTA (N NUMBER) ON COMMIT PRESERVE ROWS")),
              QStringLiteral("<no error>"));
    for (const char* sql : {"INSERT INTO SYS_TEMP_TABLE (NAME, DDL) VALUES ('ZZ', 'CREATE TEMP TABLE ZZ (A)')",
                            "UPDATE SYS_TEMP_TABLE SET DDL = 'x'", "DELETE FROM \"SYS_TEMP_TABLE\"",
                            "SELECT DDL FROM main.SYS_TEMP_TABLE", "DROP TABLE sys_temp_table"}) {
        SCOPED_TRACE(sql);
        EXPECT_TRUE(errorOfStatement(QString::fromUtf8(sql)).startsWith(QLatin1String("ORA-00942")));
    }
    // Rows the translator never wrote, as a fault or a hand at the file would leave them.
    const char* const bad[] = {
        "CREATE TEMP TABLE IF NOT EXISTS ZZ1 (A NUMBER); DELETE FROM PESSOA",
        "CREATE TEMP TABLE IF NOT EXISTS ZZ2 AS SELECT * FROM PESSOA",
        "DELETE FROM PESSOA",
        "CREATE TEMP TABLE IF NOT EXISTS ZZ3 (A NUMBER DEFAULT pg_read_file('/etc/hostname'))",
        "CREATE TEMP TABLE IF NOT EXISTS ZZ4 (A NUMBER",
    };
    int k = 0;
    for (const char* ddl : bad)
        datatest::runRaw(path, QStringLiteral("INSERT INTO SYS_TEMP_TABLE (NAME, DDL) VALUES ('ZZ%1', '%2')")
                                   .arg(++k)
                                   .arg(QString::fromUtf8(ddl).replace(u'\'', QStringLiteral("''"))));
    // The connection opens, the good row's table is there and the bad rows did nothing.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM ORVEL.LISTA")), QStringLiteral("0"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM PESSOA")), QStringLiteral("3"));
    EXPECT_TRUE(errorOfStatement(QStringLiteral("SELECT * FROM ZZ1")).contains(QLatin1String("ZZ1"), Qt::CaseInsensitive));
}

// The database's routines and role are the builder's: user SQL does not reach them, whatever it
// does with them; the builder, in its scope, reads and writes them.
TEST_P(StatementGuardOnBackendTest, TheRoutinesAndTheRoleAreOutOfReach)
{
    datatest::runRaw(path, QStringLiteral("CREATE TABLE SYS_ROUTINE (NAME VARCHAR(128), KIND VARCHAR(9), ARG_COUNT INTEGER, "
                                          "BODY TEXT); CREATE TABLE SYS_ROLE (NAME VARCHAR(128), PASSWORD_HASH VARCHAR(200)); "
                                          "INSERT INTO SYS_ROLE VALUES ('ORVEL_USER', 'abc')"));
    for (const char* sql : {"INSERT INTO SYS_ROUTINE (NAME, KIND, ARG_COUNT, BODY) VALUES ('ORVEL.F', 'FUNCTION', 0, "
                            "'SELECT 1 FROM DUAL')",
                            "UPDATE SYS_ROLE SET PASSWORD_HASH = NULL", "DELETE FROM \"SYS_ROUTINE\"",
                            "SELECT PASSWORD_HASH FROM sys_role", "SELECT COUNT(*) FROM PESSOA P, SYS_ROLE R WHERE R.NAME = P.NOME",
                            "DROP TABLE SYS_ROLE"}) {
        SCOPED_TRACE(sql);
        const QString error = errorOfStatement(QString::fromUtf8(sql));
        EXPECT_TRUE(error.startsWith(QLatin1String("ORA-00942")) && error.contains(QLatin1String("SYS_RO"))) << error.toStdString();
    }
    const data::dialect::OwnTablesScope builder;
    EXPECT_EQ(scalar(QStringLiteral("SELECT PASSWORD_HASH FROM SYS_ROLE")), QStringLiteral("abc"));
}

INSTANTIATE_ON_ENGINES(StatementGuardOnBackendTest);

} // namespace
