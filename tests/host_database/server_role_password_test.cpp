// Where init-db keeps the generated role password of a server database (the user's configuration
// folder, owner only), and its warning when it connects as a superuser.
#include "host/database/init_db_command.h"
#include "host/database/role_password.h"
#include "tests/support/temp_dir.h"
#include "tests/support/test_server.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// $XDG_CONFIG_HOME for as long as it lives.
class ConfigHome {
public:
    // The old value is read while the members are initialised, before the body replaces the
    // variable.
    ConfigHome() : old_(qgetenv("XDG_CONFIG_HOME")) { qputenv("XDG_CONFIG_HOME", dir_.path().toUtf8()); }
    // qgetenv gives an empty array both for an unset variable and for an empty one, so either is
    // put back as unset. The body runs before dir_ is destroyed, so the variable no longer names
    // the folder when it goes.
    ~ConfigHome() { old_.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", old_); }
    QString path() const { return dir_.path(); }

private:
    testsupport::TempDir dir_;
    QByteArray old_;
};

TEST(RolePasswordServerBase, OneFileNamePerServerDatabaseInTheConfigurationFolder)
{
    const ConfigHome home;
    const QString folder = home.path() + QStringLiteral("/erp-host/servers/");
    const struct {
        const char* location;
        const char* base;
    } cases[] = {
        {"postgresql://erp@db.example:5433/vendas", "vendas@db.example_5433"},
        {"postgresql://erp:pa/ss@word@db.example/vendas?sslmode=require", "vendas@db.example"},
        {"postgres://erp@%2Fvar%2Frun%2Fpostgresql/erp", "erp@_var_run_postgresql"},
        {"postgresql://erp@/", "erp@local"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        EXPECT_EQ(hostdb::RolePassword::serverBase(QString::fromUtf8(c.location)), folder + QString::fromUtf8(c.base));
    }
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
}

struct CommandRun {
    int exitCode;
    QString out;
    QString err;
};

// The streams write into run's own strings, so both are flushed before it is returned.
CommandRun initDb(const QString& location)
{
    CommandRun run;
    QTextStream out(&run.out);
    QTextStream err(&run.err);
    run.exitCode = hostdb::InitDbCommand::run({QStringLiteral("--db"), location}, QStringLiteral("/nonexistent/default.db"),
                                              out, err, nullptr);
    out.flush();
    err.flush();
    return run;
}

TEST(ServerInitDb, AGeneratedRolePasswordGoesToTheUsersConfigurationFolder)
{
    if (!testsupport::TestServer::active())
        GTEST_SKIP() << "runs against a server: see the test_host_database.postgres registration";
    const ConfigHome home;
    // Without the variable init-db has to generate a password itself, which is the case under
    // test.
    qunsetenv("ERP_ROLE_PASSWORD");
    const QString location = testsupport::TestServer::freshDatabase();
    const CommandRun created = initDb(location);
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    const QString ini = hostdb::RolePassword::iniPathFor(hostdb::RolePassword::serverBase(location));
    ASSERT_TRUE(ini.startsWith(home.path()));
    EXPECT_TRUE(created.out.contains(ini)) << created.out.toStdString();
    // Qt reports the owner's rights under both Owner and User flags, so both are masked out. Any
    // bit that remains, such as group read, fails the test.
    EXPECT_EQ(QFileInfo(ini).permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser
                                               | QFileDevice::WriteUser),
              QFileDevice::Permissions());
    EXPECT_FALSE(hostdb::RolePassword::configured(hostdb::RolePassword::serverBase(location)).isEmpty());
    // The part after the last slash is the database name. No ini file of that name may appear in
    // the working directory.
    const QString name = location.section(u'/', -1);
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath(name + QStringLiteral(".ini"))));
    // The tests connect as an ordinary role: no warning.
    EXPECT_FALSE(created.err.contains(QLatin1String("superuser"))) << created.err.toStdString();
}

TEST(ServerInitDb, ASuperuserIsToldHowToMakeAnOrdinaryRole)
{
    if (!testsupport::TestServer::active() || testsupport::TestServer::libraryRole().isEmpty())
        GTEST_SKIP() << "runs against a server with an ordinary role: see scripts/pg_cluster.sh";
    const ConfigHome home;
    qputenv("ERP_ROLE_PASSWORD", QByteArray("s3nha-do-perfil"));
    const QString location = testsupport::TestServer::freshDatabase();
    const QString admin = testsupport::TestServer::location();
    const QString adminUser = admin.mid(admin.indexOf(QLatin1String("://")) + 3).section(u'@', 0, 0);
    const CommandRun created = initDb(testsupport::TestServer::withUser(location, adminUser));
    // Unset before the assertion, because a failing ASSERT leaves the test at once and the
    // variable would reach later tests.
    qunsetenv("ERP_ROLE_PASSWORD");
    ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
    EXPECT_TRUE(created.err.contains(QLatin1String("is a superuser"))) << created.err.toStdString();
    EXPECT_TRUE(created.err.contains(QLatin1String("CREATE DATABASE erp OWNER erp"))) << created.err.toStdString();
}

} // namespace
