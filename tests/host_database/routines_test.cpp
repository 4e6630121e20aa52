// The database's own routines, called as the library calls them.
#include "tests/host_database/database_fixture.h"

#include "host/database/role_password.h"

#include "platform/error/database_error.h"

#include <gtest/gtest.h>

#include <QFile>

#include <set>

using hostdbtest::DemoDatabase;
using hostdbtest::Session;

namespace {

// Both statements are shared by the tests below. The setter's bind is named, so its value is
// passed in a QVariantHash under "empresa".
const QString getEmpresa = QStringLiteral("select ORVEL.PKG_ORVEL.Get_Empresa EMPRESA from dual");
const QString setEmpresa = QStringLiteral("BEGIN ORVEL.PKG_ORVEL.SET_EMPRESA(:empresa); END;");

} // namespace

// Two sessions on the same database file each hold a company. Both set theirs before either is
// read back, so a company kept in a shared place would show up as 3 in session a, where 2 is
// expected.
TEST(Routines, CurrentCompanyIsKeptPerConnection)
{
    Session a(DemoDatabase::path());
    Session b(DemoDatabase::path());
    EXPECT_TRUE(a.sql.scalar(getEmpresa).isNull()) << "no company before SET_EMPRESA";

    a.sql.run(setEmpresa, QVariantHash{{QStringLiteral("empresa"), 2.0}});
    b.sql.run(setEmpresa, QVariantHash{{QStringLiteral("empresa"), 3.0}});
    EXPECT_EQ(a.sql.scalar(getEmpresa).toInt(), 2);
    EXPECT_EQ(b.sql.scalar(getEmpresa).toInt(), 3);

    // The company set is compared with integer company codes, as the logo query does.
    EXPECT_EQ(a.sql.scalar(QStringLiteral("SELECT RAZAO_SOCIAL FROM ORVEL_FIS.EMPRESA\n"
                                          " WHERE CODIGO_EMPRESA = ORVEL.PKG_ORVEL.GET_EMPRESA")).toString(),
              QString::fromUtf8("frigorífico são joão ltda"));

    // Binding a null clears the company again, so the getter returns to what it gave before the
    // first SET_EMPRESA.
    a.sql.run(setEmpresa, QVariantHash{{QStringLiteral("empresa"), QVariant()}});
    EXPECT_TRUE(a.sql.scalar(getEmpresa).isNull());
}

// Follows the order of a connection's start: take the role, set the NLS parameters, then choose
// the company. The password is joined into the text because SET ROLE takes it as part of the
// statement, not as a bind.
TEST(Routines, AfterConnectStatementsRunWithTheConfiguredRolePassword)
{
    const QString password = hostdb::RolePassword::configured(DemoDatabase::path());
    // Stops here on an empty password, since the statements below would then not carry the role's
    // real one.
    ASSERT_FALSE(password.isEmpty());
    Session s(DemoDatabase::path());
    s.sql.run(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY ") + password);
    s.sql.run(QStringLiteral("BEGIN ORVEL.SET_NLS_PARAMETERS; END;"));
    s.sql.run(setEmpresa, QVariantHash{{QStringLiteral("empresa"), 1.0}});
    EXPECT_EQ(s.sql.scalar(getEmpresa).toInt(), 1);
    // The temp schema belongs to one SQLite connection, so this reads the date format that
    // SET_NLS_PARAMETERS left for this session.
    EXPECT_EQ(s.sql.scalar(QStringLiteral("SELECT VALUE FROM temp.SESSION_STATE WHERE NAME = 'NLS_DATE_FORMAT'")).toString(),
              QStringLiteral("DD/MM/YYYY"));

    try {
        // Putting x in front makes the text one character longer than the configured password, so
        // it is wrong whatever that password is.
        s.sql.run(QStringLiteral("SET ROLE ORVEL_USER IDENTIFIED BY x") + password);
        FAIL() << "a wrong role password was accepted";
    } catch (const data::DatabaseError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ORA-01979"))) << e.message().toStdString();
    }
}

TEST(Routines, ErrorMessagesMapRawTextsAndFallBackToThem)
{
    // Both texts are UTF-8 literals and are decoded with fromUtf8. Read as Latin-1, the "á" of
    // "já" would become two characters and the comparison would fail.
    struct Case {
        const char* raw;
        const char* shown;
    };
    // The last two cases match no pattern and must come back unchanged. The final one also carries
    // quotes and a percent sign, which travel in a bind and so never become part of the SQL text.
    const Case cases[] = {
        {"UNIQUE constraint failed: ORVEL_FIN__CLIENTE.CODIGO_CLIENTE", "Registro já cadastrado. Verifique os dados informados."},
        {"ORA-00001: unique constraint (ORVEL.PK_CLIENTE) violated", "Registro já cadastrado. Verifique os dados informados."},
        {"ORA-01979: missing or invalid password for role 'ORVEL_USER'",
         "Senha do perfil de acesso ao sistema inválida. Contate o administrador do sistema."},
        // The lowest priority wins when several patterns match.
        {"ORA-00001: CTB_ONLINE", "Registro já cadastrado. Verifique os dados informados."},
        // LIKE is case-sensitive: this is not SQLite's message.
        {"unique constraint failed", "unique constraint failed"},
        {"Falha inesperada 'x' 100%", "Falha inesperada 'x' 100%"},
    };
    Session s(DemoDatabase::path());
    for (const Case& c : cases)
        EXPECT_EQ(s.sql.scalar(QStringLiteral("SELECT orvel.pkg_erro.mensagem_erro(:1) FROM DUAL"),
                               {QString::fromUtf8(c.raw)}).toString(),
                  QString::fromUtf8(c.shown))
            << c.raw;
}

// The user is given when the session is opened, so each case needs a session of its own. The same
// query then returns a different list of companies: FRETE gets 1 and 3 but not 2, and a user
// without companies gets no rows rather than an error.
TEST(Routines, PermissionFollowsTheConnectedUser)
{
    struct Case {
        const char* user;
        std::set<int> companies;
    };
    const Case cases[] = {{"ORVEL", {1, 2, 3}}, {"expedicao", {1, 2}}, {"FRETE", {1, 3}},
                          {"ESTAGIARIO", {}}, {"NINGUEM", {}}};
    for (const Case& c : cases) {
        Session s(DemoDatabase::path(), QString::fromLatin1(c.user));
        data::ResultSet rows;
        s.sql.run(QStringLiteral("SELECT EMPRESA.CODIGO_EMPRESA FROM ORVEL_FIS.EMPRESA EMPRESA "
                                 "WHERE ORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA) = 1"),
                  QVariantList{}, &rows);
        // The query has no ORDER BY, so the codes are collected in a set and compared without
        // regard to row order.
        std::set<int> seen;
        for (const QVariantList& row : rows.rows)
            seen.insert(row.first().toInt());
        EXPECT_EQ(seen, c.companies) << c.user;
    }
}

// The cases pair a formatted value with one that must pass through. FORMATA_CNPJ punctuates 14
// digits as a CNPJ and 11 as a CPF, but returns "1234" as it came. FORMATA_RG_INSCRICAO depends on
// the state too: 9087654321 becomes 90876543-21 for PR and stays plain for SP.
TEST(Routines, FormattingFunctions)
{
    struct Case {
        const char* sql;
        QVariantList args;
        QVariant expected;
    };
    const Case cases[] = {
        {"SELECT ORVEL.FORMATA_CNPJ(:1) FROM DUAL", {"04512398000175"}, "04.512.398/0001-75"},
        {"SELECT ORVEL.FORMATA_CNPJ(:1) FROM DUAL", {"12345678909"}, "123.456.789-09"},
        {"SELECT ORVEL.FORMATA_CNPJ(:1) FROM DUAL", {"1234"}, "1234"},
        {"SELECT ORVEL.FORMATA_CNPJ(:1) FROM DUAL", {QVariant()}, QVariant()},
        {"SELECT ORVEL.FORMATA_RG_INSCRICAO(:1, :2, :3) FROM DUAL", {"110042490114", "J", "SP"}, "110.042.490.114"},
        {"SELECT ORVEL.FORMATA_RG_INSCRICAO(:1, :2, :3) FROM DUAL", {"9087654321", "J", "PR"}, "90876543-21"},
        {"SELECT ORVEL.FORMATA_RG_INSCRICAO(:1, :2, :3) FROM DUAL", {"0960012345", "J", "RS"}, "096/0012345"},
        {"SELECT ORVEL.FORMATA_RG_INSCRICAO(:1, :2, :3) FROM DUAL", {"123456789", "F", "PR"}, "12.345.678-9"},
        {"SELECT ORVEL.FORMATA_RG_INSCRICAO(:1, :2, :3) FROM DUAL", {"ISENTO", "J", "PR"}, "ISENTO"},
        {"SELECT ORVEL.FORMATA_RG_INSCRICAO(:1, :2, :3) FROM DUAL", {"9087654321", "J", "SP"}, "9087654321"},
        {"SELECT ORVEL_FRO.DESCRICAO_EQUIPAMENTO(:1) FROM DUAL", {501}, "CAMINHÃO BAÚ REFRIGERADO - VOLVO VM 270"},
        {"SELECT ORVEL_FRO.DESCRICAO_EQUIPAMENTO(:1) FROM DUAL", {504}, "UTILITÁRIO"},
        {"SELECT ORVEL_FRO.DESCRICAO_EQUIPAMENTO(:1) FROM DUAL", {999}, QVariant()},
    };
    Session s(DemoDatabase::path());
    for (const Case& c : cases) {
        const QVariant got = s.sql.scalar(QString::fromLatin1(c.sql), c.args);
        // Nullness is compared first because a null QVariant also converts to an empty string, so
        // the text alone could not tell a null result from an empty one.
        EXPECT_EQ(got.isNull(), c.expected.isNull()) << c.sql;
        if (!c.expected.isNull()) {
            EXPECT_EQ(got.toString(), c.expected.toString()) << c.sql;
        }
    }
}

TEST(Routines, InconsistenciesAreRecordedAndResetForTheCurrentCompany)
{
    // The test deletes and rewrites rows, so it works on its own copy and leaves the shared demo
    // file as the other tests expect it. The folder is declared before the session and is
    // therefore destroyed after it.
    testsupport::TempDir dir;
    Session s(DemoDatabase::copyInto(dir));
    auto count = [&](const char* sql) { return s.sql.scalar(QString::fromLatin1(sql)).toInt(); };
    // The demo recorded the inconsistencies of every company.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO"), 5);

    // The company has to be current before the package is called, because its routines take no
    // company argument and the checks below expect company 1's entries alone.
    s.sql.run(setEmpresa, QVariantHash{{QStringLiteral("empresa"), 1.0}});
    // The clean-up block of the accounting path, joined as the library joins it.
    s.sql.run(QStringLiteral("BEGIN") + QStringLiteral("  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;")
              + QStringLiteral("  DELETE ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;") + QStringLiteral("END;"));
    // The DELETE has no WHERE, so the rows of all companies go, while the entries' status is reset
    // just for company 1. Of the 5 inconsistencies at the start, 4 are recorded again below, which
    // agrees with the one entry still held.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORVEL_FIS.LANCAMENTO_CONTABIL WHERE STATUS = 'I'"), 1)
        << "only company 1's held entries go back to pending";

    // The two leading spaces keep BEGIN apart from the call once the pieces are joined. END can
    // follow the semicolon directly.
    s.sql.run(QStringLiteral("BEGIN") + QStringLiteral("  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;")
              + QStringLiteral("END;"));
    data::ResultSet rows;
    s.sql.run(QStringLiteral("select i.*,\nsubstr(i.descricao_erro, 1, 250) descricao\n"
                             "from orvel_fis.inconsistencia_contabilizacao i\norder by i.data,i.especie"),
              QVariantList{}, &rows);
    ASSERT_EQ(rows.rows.size(), 4);
    // The positions are looked up by name because i.* puts the table's own columns first, in the
    // table's order. The alias is written in lower case, so the result must report its names in
    // upper case. A missing name gives -1, which the assertions stop before it is used as an
    // index.
    const int company = int(rows.columns.indexOf(QStringLiteral("CODIGO_EMPRESA")));
    const int error = int(rows.columns.indexOf(QStringLiteral("DESCRICAO_ERRO")));
    const int shortText = int(rows.columns.indexOf(QStringLiteral("DESCRICAO")));
    ASSERT_GE(company, 0);
    ASSERT_GE(error, 0);
    ASSERT_GE(shortText, 0);
    QStringList errors;
    for (const QVariantList& row : rows.rows) {
        EXPECT_EQ(row.at(company).toInt(), 1);
        EXPECT_LE(row.at(shortText).toString().size(), 250);
        errors << row.at(error).toString();
    }
    // Both invoices of 05/03 come first, in either order.
    const QStringList firstDay = errors.mid(0, 2);
    // Each message must occur once among the first two rows, which holds whichever of them the
    // server lists first.
    EXPECT_EQ(firstDay.filter(QString::fromUtf8("Conta de crédito não informada.")).size(), 1);
    EXPECT_EQ(firstDay.filter(QString::fromUtf8("Conta de débito não informada.")).size(), 1);
    EXPECT_TRUE(errors.at(2).contains(QString::fromUtf8("igual à conta de crédito (1.1.2.01.002)")));
    // This row's full text is longer than 250 while its short column passed the limit in the loop,
    // so the substr really cut something.
    EXPECT_GT(errors.at(3).size(), 250) << "the long description is kept whole";

    // Running it again does not list an entry twice.
    s.sql.run(QStringLiteral("BEGIN ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia; END;"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO"), 4);
}

// Session b uses the same CHAVE as a, so the key cannot separate their rows and only the
// connection can.
TEST(Routines, SessionTablesAreKeptApartPerConnection)
{
    testsupport::TempDir dir;
    const QString file = DemoDatabase::copyInto(dir);
    Session a(file);
    Session b(file);
    for (const QString& value : {QStringLiteral("120"), QStringLiteral("121")})
        a.sql.run(QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"),
                  QVariantHash{{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), value}});
    b.sql.run(QStringLiteral("INSERT INTO ORVEL.CLAUSULA_IN ( CHAVE , \nNUMERO ) \nVALUES ( :CHAVE , :DADOS )"),
              QVariantHash{{QStringLiteral("CHAVE"), 1}, {QStringLiteral("DADOS"), QStringLiteral("220")}});
    // No row has CHAVE 2, and deleting nothing must succeed without touching b's row under key 1.
    b.sql.run(QStringLiteral("DELETE ORVEL.CLAUSULA_IN WHERE CHAVE = :Chave"), QVariantHash{{QStringLiteral("Chave"), 2}});

    data::ResultSet rows;
    a.sql.run(QStringLiteral("SELECT R.SEQUENCIAL_ROMANEIO FROM ORVEL_VEN.ROMANEIO R WHERE "
                             "R.SEQUENCIAL_ROMANEIO IN (SELECT NUMERO FROM ORVEL.CLAUSULA_IN WHERE CHAVE = 1 ) "
                             "ORDER BY 1"),
              QVariantList{}, &rows);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows.at(0).at(0).toInt(), 120);
    EXPECT_EQ(rows.rows.at(1).at(0).toInt(), 121);
    // In a shared table this would remove a's rows too, as they also have CHAVE 1, and the count
    // below would be 0 instead of 2.
    b.sql.run(QStringLiteral("DELETE ORVEL.CLAUSULA_IN WHERE CHAVE = :Chave"), QVariantHash{{QStringLiteral("Chave"), 1}});
    EXPECT_EQ(a.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM ORVEL.CLAUSULA_IN")).toInt(), 2);

    // The host's connection parameters are private to its connection too.
    a.sql.run(QStringLiteral("INSERT INTO orvel.orvel_session (name, c_value, n_value) VALUES ('*BDE*LANGUAGE', '3', 1)"));
    EXPECT_EQ(b.sql.scalar(QStringLiteral("select count(*) from orvel.orvel_session where name like '*BDE*%'")).toInt(), 0);
    EXPECT_EQ(a.sql.scalar(QStringLiteral("select c_value from orvel.orvel_session where name like '*BDE*%' order by n_value"))
                  .toString(),
              QStringLiteral("3"));
}

// A routine in a query's select list runs for every row on statements it keeps: each row gets its
// own arguments' result (also after the data changed, and called twice in one row), and the
// connection still closes whole (its write-ahead log removed), the kept statements finalized.
TEST(Routines, ARoutineCalledForEveryRowGivesEachRowItsOwnResultAndLetsTheConnectionClose)
{
    testsupport::TempDir dir;
    const QString path = DemoDatabase::copyInto(dir);
    // ESPERADA builds in plain SQL the text the routine should return: the description, then " - "
    // with make and model unless both are null. DUAS calls the routine twice in one row, the
    // second time with a code that finds nothing, so vehicle 504 gives "UTILITÁRIO|" on the demo
    // data.
    const QString perRow = QStringLiteral(
        "SELECT E.CODIGO_EQUIPAMENTO, ORVEL_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO) DESCRICAO,"
        "       E.DESCRICAO || CASE WHEN E.MARCA IS NULL AND E.MODELO IS NULL THEN NULL"
        "                           ELSE ' - ' || TRIM(E.MARCA || ' ' || E.MODELO) END ESPERADA,"
        "       ORVEL_FRO.DESCRICAO_EQUIPAMENTO(E.CODIGO_EQUIPAMENTO) || '|' || ORVEL_FRO.DESCRICAO_EQUIPAMENTO(-1) DUAS"
        "  FROM ORVEL_FRO.EQUIPAMENTO E ORDER BY E.CODIGO_EQUIPAMENTO");
    {
        // The inner block ends the session, so the check for the -wal file runs after the
        // connection has closed.
        Session s(path);
        // The first round reads the demo data and the second reads it after the UPDATE. Vehicle
        // 504 then has a make, and both columns must change from "UTILITÁRIO" to "UTILITÁRIO -
        // MARCA 504"; a result remembered from the first round would differ from ESPERADA.
        for (int round = 0; round < 2; ++round) {
            data::ResultSet rows;
            s.sql.run(perRow, QVariantList{}, &rows);
            ASSERT_GE(rows.rows.size(), 2) << "the demo has several vehicles";
            for (const QVariantList& row : rows.rows) {
                EXPECT_EQ(row.value(1), row.value(2)) << "vehicle " << row.value(0).toLongLong();
                EXPECT_EQ(row.value(3).toString(), row.value(2).toString() + u'|');
            }
            s.sql.run(QStringLiteral("UPDATE ORVEL_FRO.EQUIPAMENTO SET MARCA = 'MARCA ' || CODIGO_EQUIPAMENTO"));
        }
    }
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}
