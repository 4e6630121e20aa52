// The data module's binding to the host: DBSync, the host's parameter rows, the library's own
// connection before DBSync and its after-connect statements.
#include "datamodule/rotinas_banco.h"
#include "datamodule/u_datamodule_library.h"
#include "tests/datamodule/fixture/host_db.h"
#include "tests/support/temp_dir.h"

#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/data/session.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Drives TDataModule_Library against a test host database and checks what DBSync takes over from
// it. The tests put rows into the host's session table, pass the address of the host's connection
// to DBSync, then read the parameter list, the language and the rows that remain. Others query
// before DBSync, which makes the library open its own connection and run its after-connect
// statements. EmpresaAtual takes no module or connection, yet it reports the company of the
// connection the module currently uses.
struct SessionRow {
    QString name;
    QVariant value;
    int position;
};

// Members are built in order: the database needs the directory's path, and the module needs the
// database's settings. They go in reverse, so the module is gone before the host connection it may
// have adopted.
class DBSyncTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    spinetest::HostDb db{dir.path()};
    std::optional<TDataModule_Library> module;

    void SetUp() override { module.emplace(db.settings()); }

    void addRows(const QList<SessionRow>& rows)
    {
        for (const SessionRow& row : rows)
            db.addSessionRow(row.name, row.value, row.position);
    }

    // Sorted by name, so that the expected lists do not depend on the order of insertion.
    QList<QStringList> sessionRows()
    {
        return db.rows(QStringLiteral("select name, c_value from orvel.orvel_session order by name"));
    }

    int language() const { return module->siLangDispatcher_Main.activeLanguage(); }
};

// One run of DBSync: the rows the host leaves, then the parameter list, in order, and the language
// expected from them.
struct ParameterCase {
    const char* what;
    QList<SessionRow> rows;
    QStringList params;
    int language;
};

TEST_F(DBSyncTest, TakesTheHostsRowsAsTheParameterListAndLanguage)
{
    // An invalid QVariant, bound as a null value.
    const QVariant null;
    const QList<ParameterCase> cases = {
        {"by position, ascending",
         {{"*BDE*LANGUAGE", "3", 2}, {"*BDE*DEFAULT COMPANY", "5", 1}},
         {"DEFAULT COMPANY=5", "LANGUAGE=3"},
         3},
        {"the other order of position",
         {{"*BDE*LANGUAGE", "3", 1}, {"*BDE*DEFAULT COMPANY", "5", 2}},
         {"LANGUAGE=3", "DEFAULT COMPANY=5"},
         3},
        {"every prefix is removed", {{"*BDE*A*BDE*B", "x", 1}}, {"AB=x"}, 1},
        {"a null value leaves the name and the sign", {{"*BDE*PASSWORD", null, 1}}, {"PASSWORD="}, 1},
        {"a language that is no integer is 1", {{"*BDE*LANGUAGE", "ingles", 1}}, {"LANGUAGE=ingles"}, 1},
        {"a language outside 1..3 is handed on", {{"*BDE*LANGUAGE", "7", 1}}, {"LANGUAGE=7"}, 7},
        {"no rows: empty list, language 1", {}, {}, 1},
    };
    for (const ParameterCase& c : cases) {
        SCOPED_TRACE(c.what);
        db.run(QStringLiteral("delete orvel.orvel_session"));
        // No case expects 2, so a language left over from before the call would show as a failure.
        module->siLangDispatcher_Main.setActiveLanguage(2);
        addRows(c.rows);
        module->DBSync(&db.connection());
        EXPECT_EQ(module->Database1.params(), c.params);
        EXPECT_EQ(language(), c.language);
        EXPECT_TRUE(module->Database1.hasHandle());
        // DBSync consumes the prefixed rows it has read.
        EXPECT_TRUE(sessionRows().isEmpty());
    }
}

TEST_F(DBSyncTest, DeletesOnlyTheRowsThatBeginWithThePrefix)
{
    // The prefix is matched with its case and at the start of the name: *bde*LANGUAGE and X*BDE*
    // neither become parameters nor are deleted.
    addRows({{"*BDE*LANGUAGE", "2", 1}, {"*bde*LANGUAGE", "3", 2}, {"ULTIMA TELA", "menu", 3}, {"X*BDE*", "y", 4}});
    module->DBSync(&db.connection());
    EXPECT_EQ(module->Database1.params(), QStringList{"LANGUAGE=2"});
    EXPECT_EQ(sessionRows(), (QList<QStringList>{{"*bde*LANGUAGE", "3"}, {"ULTIMA TELA", "menu"}, {"X*BDE*", "y"}}));
}

TEST_F(DBSyncTest, ASecondDBSyncClosesTheDatasetsAndRereadsTheRows)
{
    addRows({{"*BDE*LANGUAGE", "3", 1}});
    module->DBSync(&db.connection());
    data::Query open;
    open.setDatabaseName(QStringLiteral("Data_Base"));
    open.setSql({QStringLiteral("select 1 X from dual")});
    open.open();

    // The first call deleted the row, so this one reads none: the list is emptied and the language
    // falls from 3 back to 1.
    module->DBSync(&db.connection());
    EXPECT_FALSE(open.active());
    EXPECT_TRUE(module->Database1.params().isEmpty());
    EXPECT_EQ(language(), 1);

    addRows({{"*BDE*LANGUAGE", "2", 1}});
    module->DBSync(&db.connection());
    EXPECT_EQ(language(), 2);
    open.open(); // runs on the host's connection again
    EXPECT_EQ(module->Database1.connection(), &db.connection());
}

TEST_F(DBSyncTest, ABadHandleFailsBeforeTheRowsAreRead)
{
    addRows({{"*BDE*LANGUAGE", "3", 1}});
    // A pointer to something that is no connection must end in a DatabaseError.
    int notAConnection = 0;
    EXPECT_THROW(module->DBSync(&notAConnection), data::DatabaseError);

    data::Session other(QStringLiteral("Other"));
    // A real connection to the same file, but registered with another session, which is what the
    // expected message names.
    data::Connection foreign(db.path(), data::dialect::ConnectionSettings{QStringLiteral("ORVEL")},
                             data::Connection::OpenMode::Existing, other);
    try {
        module->DBSync(&foreign);
        FAIL() << "a handle of another session was adopted";
    } catch (const data::DatabaseError& e) {
        EXPECT_EQ(e.message(), "Database handle owned by a different session");
    }
    // The row is still there and the language unchanged, so the host can call again with a good
    // handle and lose nothing.
    EXPECT_EQ(sessionRows().size(), 1);
    EXPECT_EQ(language(), 1);
}

TEST_F(DBSyncTest, AnUnreadableSessionTableStopsAtTheRowsAndKeepsTheRest)
{
    addRows({{"*BDE*LANGUAGE", "3", 1}});
    module->DBSync(&db.connection());
    // Drops the table under its translated name, in which the schema and table are joined by two
    // underscores.
    db.connection().execute(QStringLiteral("DROP TABLE temp.ORVEL__ORVEL_SESSION"), {});

    EXPECT_THROW(module->DBSync(&db.connection()), data::DatabaseError);
    // The handle is in place before the rows are read, while the list and language still hold the
    // values of the first call.
    EXPECT_TRUE(module->Database1.hasHandle());
    EXPECT_EQ(module->Database1.params(), QStringList{"LANGUAGE=3"});
    EXPECT_EQ(language(), 3);
}

TEST_F(DBSyncTest, AQueryBeforeDBSyncOpensTheLibrarysOwnConnection)
{
    // The after-connect statements set the company of DEFAULT COMPANY (1 by default).
    EXPECT_EQ(EmpresaAtual(), QVariant(1));
    EXPECT_TRUE(module->Database1.connected());
    EXPECT_FALSE(module->Database1.hasHandle());
    EXPECT_NE(module->Database1.connection(), &db.connection());

    // Binding closes it and adopts the host's connection, where no company is set.
    module->DBSync(&db.connection());
    EXPECT_EQ(module->Database1.connection(), &db.connection());
    // With no company set, the result is 0 and not null.
    EXPECT_EQ(EmpresaAtual(), QVariant(0));
    module->SetEmpresa(5);
    EXPECT_EQ(EmpresaAtual(), QVariant(5));
}

TEST(DataModuleOwnConnection, AFailingAfterConnectStatementFailsTheQueryOnceAndLeavesItConnected)
{
    testsupport::TempDir dir;
    spinetest::HostDb db(dir.path());
    // The variable is needed only while the settings are read; it is cleared at once so that later
    // tests in this process do not pick it up.
    qputenv("ERP_ROLE_PASSWORD", "not-the-password");
    const data::DeploymentSettings wrong = db.settings();
    qunsetenv("ERP_ROLE_PASSWORD");
    TDataModule_Library module(wrong);

    try {
        // The first query opens the connection and so runs the after-connect statements, where the
        // role is refused.
        EmpresaAtual();
        FAIL() << "the role was set with a wrong password";
    } catch (const data::DatabaseError& e) {
        EXPECT_TRUE(e.message().startsWith("ORA-01979")) << e.message().toStdString();
        EXPECT_FALSE(e.message().contains("not-the-password"));
    }
    EXPECT_TRUE(module.Database1.connected());
    // The statements do not run again: the company stays unset.
    EXPECT_EQ(EmpresaAtual(), QVariant(0));
}

TEST(DataModuleOwnConnection, DefaultCompanyOfTheParameterListIsSetOnConnect)
{
    testsupport::TempDir dir;
    spinetest::HostDb db(dir.path());
    TDataModule_Library module(db.settings());
    QStringList params = module.Database1.params();
    params.replaceInStrings(QStringLiteral("DEFAULT COMPANY=1"), QStringLiteral("DEFAULT COMPANY=3"));
    // This has to come before the first query, because the company is applied when the connection
    // opens.
    module.Database1.setParams(params);
    EXPECT_EQ(EmpresaAtual(), QVariant(3));
}

TEST(DataModuleDefaults, TheDefaultListCarriesTheDeploymentsConnectionButNoRolePassword)
{
    qputenv("ERP_SERVER_NAME", "/srv/erp.db");
    qputenv("ERP_USER_NAME", "EXPEDICAO");
    qputenv("ERP_ROLE_PASSWORD", "segredo-do-perfil");
    // The ini path does not exist, so the values checked below come from the environment.
    const data::DeploymentSettings settings = data::DeploymentSettings::load(QStringLiteral("/nonexistent/expedicao.ini"));
    qunsetenv("ERP_SERVER_NAME");
    qunsetenv("ERP_USER_NAME");
    qunsetenv("ERP_ROLE_PASSWORD");
    TDataModule_Library module(settings);
    EXPECT_EQ(module.Database1.paramValue("SERVER NAME"), "/srv/erp.db");
    EXPECT_EQ(module.Database1.paramValue("USER NAME"), "EXPEDICAO");
    EXPECT_EQ(module.Database1.paramValue("DEFAULT COMPANY"), "1");
    // The list is joined so that the password is looked for in every entry, whatever its name.
    EXPECT_FALSE(module.Database1.params().join(u'\n').contains("segredo-do-perfil"));
    EXPECT_EQ(module.siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_EQ(module.Database1.name(), "Data_Base");
}

} // namespace
