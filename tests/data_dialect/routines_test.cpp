// The database's own routines, PL/SQL blocks, the role check, temporary tables and session state.
#include "dialect_db.h"
#include "platform/data/dialect/own_tables_scope.h"

#include "platform/error/database_error.h"

#include "tests/support/temp_dir.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <sqlite3.h>

#include <gtest/gtest.h>

namespace {

using testsupport::DialectDb;

// Runs Oracle-style SQL through DialectDb connections on a SQLite file and checks routine calls,
// blocks, role passwords, temporary tables and per-connection state. The fixture fills SYS_ROUTINE
// and SYS_ROLE through one short-lived connection; its tests then open their own connections on
// the same file and find the routines there. SET_EMPRESA keeps the company in temp.SESSION_STATE,
// where GET_EMPRESA reads it back. The helper below gives the lowercase hex digest of the UTF-8
// text, the form in which a role's password is stored.
QString sha256(const QString& text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// A database like the host's: schema and routines written into the file by one connection.
class DialectRoutines : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Declared before the connection, so it outlives it. It ends with SetUp, and a test that
        // changes SYS_ROLE later has to open a scope of its own.
        const data::dialect::OwnTablesScope ownTables;  // the builder's: routines and role
        DialectDb setup(file());
        const char* ddl[] = {
            "CREATE TABLE SYS_ROUTINE(NAME TEXT PRIMARY KEY, KIND TEXT, ARG_COUNT INTEGER, BODY TEXT)",
            "CREATE TABLE SYS_ROLE(NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT)",
            "CREATE TABLE ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO (CODIGO_EMPRESA NUMBER(4), DATA DATE, DESCRICAO_ERRO VARCHAR2(4000))",
            "CREATE GLOBAL TEMPORARY TABLE ORVEL.CLAUSULA_IN (CHAVE NUMBER NOT NULL, NUMERO NUMBER, DATA DATE, "
            "CARACTER VARCHAR2(100)) ON COMMIT PRESERVE ROWS",
        };
        for (const char* s : ddl) setup.run(QString::fromUtf8(s));
        // The body holds two statements. The DELETE before the INSERT keeps a single EMPRESA row
        // per connection, so setting the company twice replaces the value.
        addRoutine(setup, "ORVEL.PKG_ORVEL.SET_EMPRESA", "PROCEDURE", 1,
                   "DELETE temp.SESSION_STATE WHERE NAME = 'EMPRESA'; "
                   "INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES ('EMPRESA', :1)");
        addRoutine(setup, "ORVEL.PKG_ORVEL.GET_EMPRESA", "FUNCTION", 0,
                   "SELECT VALUE FROM temp.SESSION_STATE WHERE NAME = 'EMPRESA'");
        // One argument used five times: 12345678000199 is cut into 12, 345, 678, 0001 and 99 and
        // joined as 12.345.678/0001-99.
        addRoutine(setup, "ORVEL.FORMATA_CNPJ", "FUNCTION", 1,
                   "SELECT SUBSTR(:1,1,2)||'.'||SUBSTR(:1,3,3)||'.'||SUBSTR(:1,6,3)||'/'||SUBSTR(:1,9,4)||'-'||SUBSTR(:1,13,2) FROM DUAL");
        // The body calls another routine, without parentheses, so calls inside bodies have to be
        // resolved too. The date text is day first: 01/02/2026 is stored as 1 February.
        addRoutine(setup, "ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.GRAVA_INCONSISTENCIA", "PROCEDURE", 0,
                   "INSERT INTO ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO VALUES (ORVEL.PKG_ORVEL.GET_EMPRESA, '01/02/2026', 'CTB_ONLINE')");
        addRoutine(setup, "ORVEL.PKG_ERRO.MENSAGEM_ERRO", "FUNCTION", 1,
                   "SELECT 'Erro: ' || :1 FROM DUAL");
        addRoutine(setup, "ORVEL.FALHA", "PROCEDURE", 0, "SELECT RAISE_APPLICATION_ERROR(-20001, 'CTB_ONLINE falhou') FROM DUAL");
        // Calls itself, so expanding it has no natural end and must stop with an error.
        addRoutine(setup, "ORVEL.LACO", "FUNCTION", 0, "SELECT ORVEL.LACO FROM DUAL");
        setup.run(QStringLiteral("INSERT INTO SYS_ROLE VALUES ('ORVEL_USER', '%1')").arg(sha256(QStringLiteral("s3gredo"))));
    }

    // The values are bound rather than pasted into the text, so the quotes and colons inside a
    // body reach the table unchanged.
    static void addRoutine(DialectDb& db, const char* name, const char* kind, int args, const char* body)
    {
        db.run(QStringLiteral("INSERT INTO SYS_ROUTINE VALUES (:n, :k, :a, :b)"),
               {{"n", name}, {"k", kind}, {"a", args}, {"b", QString::fromUtf8(body)}});
    }

    QString file() const { return dir.file("host.sqlite"); }

    // GoogleTest builds a new fixture for each test, so each one starts with its own host.sqlite.
    // Connections opened in a test body are closed before this directory goes.
    testsupport::TempDir dir;
};

TEST_F(DialectRoutines, FunctionsAreCallableWithAndWithoutParentheses)
{
    DialectDb db(file());
    // No company has been set on this new connection, so the function finds no row and yields
    // null.
    EXPECT_EQ(db.value(QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual")), "<null>");
    // The company is bound as a double, so it reads back as 2.0 and not 2, and adding 1 below
    // gives 3.0.
    db.run(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;"), {{"empresa", 2.0}});
    EXPECT_EQ(db.value(QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual")), "2.0");
    EXPECT_EQ(db.value(QStringLiteral("SELECT ORVEL.PKG_ORVEL.GET_EMPRESA() + 1 FROM DUAL")), "3.0");
    EXPECT_EQ(db.value(QStringLiteral("select orvel.pkg_erro.mensagem_erro(:1) mensagem from dual"), {{"1", "falha X"}}),
              "Erro: falha X");
    EXPECT_EQ(db.value(QStringLiteral("SELECT ORVEL.FORMATA_CNPJ('12345678000199') FROM DUAL")), "12.345.678/0001-99");
    // FORMATA_CNPJ is stored with ARG_COUNT 1; a second argument must be an error and not be
    // dropped.
    EXPECT_FALSE(db.error(QStringLiteral("SELECT ORVEL.FORMATA_CNPJ('1', '2') FROM DUAL")).isEmpty());
    EXPECT_TRUE(db.error(QStringLiteral("SELECT ORVEL.LACO FROM DUAL")).startsWith(QStringLiteral("ORA-00036")));
}

TEST_F(DialectRoutines, BlocksRunCallsAndDmlInOrderIncludingNestedBlocks)
{
    DialectDb db(file());
    // Order matters here: the inner block's routine stores the current company, so the row shows 7
    // because SET_EMPRESA ran first.
    db.run(QStringLiteral("BEGIN\n  ORVEL.PKG_ORVEL.SET_EMPRESA(7);\n  BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;\nEND;"));
    EXPECT_EQ(db.run(QStringLiteral("SELECT CODIGO_EMPRESA, DATA FROM ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO")).front(),
              (QStringList{"7", "2026-02-01 00:00:00"}));
    // The DELETE follows the insert in the same block and also takes the row left by the block
    // above, hence a count of 0.
    db.run(QStringLiteral("BEGIN  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;  "
                          "DELETE ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT COUNT(*) FROM ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO")), "0");
    const QString error = db.error(QStringLiteral("BEGIN ORVEL.FALHA; END;"));
    EXPECT_EQ(error, QStringLiteral("ORA-20001: CTB_ONLINE falhou"));
    // Calls translate directly, so the refusal comes before anything is executed.
    EXPECT_THROW(data::dialect::translate(QStringLiteral("BEGIN ORVEL.X; END; ORVEL.Y;"), db.catalog()), data::DatabaseError);
}

TEST_F(DialectRoutines, SetRoleChecksThePasswordAndNeverShowsIt)
{
    DialectDb db(file());
    // An empty string from error() means that the statement ran.
    EXPECT_EQ(db.error(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY s3gredo")), QString());
    const QString wrong = db.error(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY errado"));
    EXPECT_EQ(wrong, QStringLiteral("ORA-01979: missing or invalid password for role 'ORVEL_USER'"));
    // The password is right for ORVEL_USER, but OUTRO has no row in SYS_ROLE.
    EXPECT_FALSE(db.error(QStringLiteral("SET ROLE OUTRO IDENTIFIED BY s3gredo")).isEmpty());
    for (const auto& s : data::dialect::translate(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY s3gredo"), db.catalog()))
        EXPECT_FALSE(s.sql.contains(QStringLiteral("s3gredo"))) << s.sql.toStdString();

    // Passwords with symbols: unquoted up to the blank (a final ';' ends the statement) or quoted.
    const struct {
        // The clear text whose hash is stored. The next field is its spelling in the statement:
        // a;b is written with a further semicolon that ends the statement, and a quoted password
        // doubles its inner quotes.
        const char* password;
        const char* written;
    } cases[] = {
        {"Pa-ss#w$rd!", "Pa-ss#w$rd!"},
        {"p:w&rd", "p:w&rd"},
        {"x--y/*z*/'w", "x--y/*z*/'w"},
        {"a;b", "a;b;\n"},
        {"com espaco \"aspas\"", "\"com espaco \"\"aspas\"\"\""},
    };
    for (const auto& c : cases) {
        const QString password = QString::fromUtf8(c.password);
        {
            // The hash can be replaced under this scope; the inner block closes it before SET ROLE
            // is tried.
            const data::dialect::OwnTablesScope ownTables;
            db.run(QStringLiteral("UPDATE SYS_ROLE SET PASSWORD_HASH = :h"), {{"h", sha256(password)}});
        }
        const QString statement = QStringLiteral("  set role orvel_user identified by ") + QString::fromUtf8(c.written);
        EXPECT_EQ(db.error(statement), QString()) << c.password;
        // Makes a wrong password from the right one: blanks and one final semicolon go, then x is
        // added, so "a;b;" becomes "a;bx". For the quoted case the x lands after the closing
        // quote, which must fail the same way.
        const QString refused = db.error(statement.trimmed().remove(QRegularExpression(QStringLiteral(";$"))) + u'x');
        EXPECT_TRUE(refused.startsWith(QStringLiteral("ORA-01979")) && !refused.contains(password)) << refused.toStdString();
        for (const auto& s : data::dialect::translate(statement, db.catalog()))
            EXPECT_FALSE(s.sql.contains(password)) << s.sql.toStdString();
        // The colon in p:w&rd must not be taken for a parameter marker, or the caller would be
        // asked for a value named w.
        EXPECT_EQ(data::dialect::parameterNames(statement), QStringList()) << c.password;
    }
    // An unclosed quote and a missing password give the same error code as a wrong password.
    EXPECT_TRUE(db.error(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY \"aberta")).startsWith(QStringLiteral("ORA-01979")));
    EXPECT_TRUE(db.error(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY  ")).startsWith(QStringLiteral("ORA-01979")));
}

TEST_F(DialectRoutines, TemporaryTablesAndSessionStateArePerConnection)
{
    // Both connections stay open on one file, so a row or value shared between them would show up
    // in the checks below.
    DialectDb first(file());
    DialectDb second(file());
    first.run(QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"),
              {{"CHAVE", 1}, {"DADOS", "120"}});
    second.run(QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN ( CHAVE , \nDATA )\nVALUES ( :CHAVE , :DADOS )"),
               {{"CHAVE", 1}, {"DADOS", "05/02/2026"}});
    EXPECT_EQ(first.run(QStringLiteral("SELECT NUMERO, DATA FROM ORVEL.CLAUSULA_IN WHERE CHAVE = 1")),
              (std::vector<QStringList>{{"120", "<null>"}}));
    EXPECT_EQ(second.run(QStringLiteral("SELECT NUMERO, DATA FROM ORVEL.CLAUSULA_IN WHERE CHAVE = 1")),
              (std::vector<QStringList>{{"<null>", "2026-02-05 00:00:00"}}));
    // Removes the first connection's row; the second still counts its own.
    first.run(QStringLiteral("DELETE ORVEL.CLAUSULA_IN WHERE CHAVE = :Chave"), {{"Chave", 1}});
    EXPECT_EQ(second.value(QStringLiteral("SELECT COUNT(*) FROM ORVEL.CLAUSULA_IN")), "1");

    first.run(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(1); END;"));
    second.run(QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(3); END;"));
    EXPECT_EQ(first.value(QStringLiteral("SELECT ORVEL.PKG_ORVEL.GET_EMPRESA FROM DUAL")), "1");
    EXPECT_EQ(second.value(QStringLiteral("SELECT ORVEL.PKG_ORVEL.GET_EMPRESA FROM DUAL")), "3");
}

// The user name given to the connection comes back from USER in capitals. The year follows the @,
// and the first six characters, MARIA@, are compared so that the result does not depend on the
// date.
TEST(DialectConnection, PreparesABrandNewFileWithoutSystemTables)
{
    testsupport::TempDir dir;
    DialectDb db(dir.file("new.sqlite"), QStringLiteral("maria"));
    EXPECT_EQ(db.value(QStringLiteral("SELECT USER || '@' || NVL(TO_CHAR(SYSDATE, 'YYYY'), 'x') FROM DUAL")).left(6),
              QStringLiteral("MARIA@"));
    EXPECT_FALSE(db.error(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY x")).isEmpty());
}

} // namespace
