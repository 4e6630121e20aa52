// Deployment settings: the INI file and the environment that overrides it.
#include "platform/data/deployment_settings.h"
#include "tests/support/temp_dir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Sets or clears an environment variable for one test.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const QByteArray* value) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name))
    {
        if (value)
            qputenv(name, *value);
        else
            qunsetenv(name);
    }
    ~ScopedEnv()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

TEST(DeploymentSettingsTest, ReadsTheFileAndTheEnvironmentOverridesIt)
{
    testsupport::TempDir dir;
    const QString ini = dir.file(QStringLiteral("expedicao.ini"));
    QFile file(ini);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Database]\nServerName=dados/erp.db\nUserName=orvel\nPassword=segredo\nRolePassword=papel\n");
    file.close();

    const QByteArray user("outro");
    ScopedEnv server("ERP_SERVER_NAME", nullptr);
    ScopedEnv userName("ERP_USER_NAME", &user);
    ScopedEnv password("ERP_PASSWORD", nullptr);
    ScopedEnv role("ERP_ROLE_PASSWORD", nullptr);
    ScopedEnv config("ERP_CONFIG", nullptr);

    const data::DeploymentSettings s = data::DeploymentSettings::load(ini);
    EXPECT_TRUE(s.iniFound());
    EXPECT_EQ(s.serverName(), dir.path() + QStringLiteral("/dados/erp.db"));
    EXPECT_EQ(s.userName(), QStringLiteral("outro"));
    EXPECT_EQ(s.password(), QStringLiteral("segredo"));
    EXPECT_EQ(s.rolePassword(), QStringLiteral("papel"));
    EXPECT_EQ(s.connectionParams(),
              (QStringList{QStringLiteral("SERVER NAME=") + s.serverName(), QStringLiteral("USER NAME=outro"),
                           QStringLiteral("PASSWORD=segredo")}));
}

TEST(DeploymentSettingsTest, ConfigVariableNamesTheFileAndAMissingFileLeavesValuesEmpty)
{
    testsupport::TempDir dir;
    const QByteArray path = dir.file(QStringLiteral("nenhum.ini")).toUtf8();
    const QByteArray role("do-ambiente");
    ScopedEnv config("ERP_CONFIG", &path);
    ScopedEnv server("ERP_SERVER_NAME", nullptr);
    ScopedEnv rolePassword("ERP_ROLE_PASSWORD", &role);

    EXPECT_EQ(data::DeploymentSettings::defaultIniPath(), QString::fromUtf8(path));
    const data::DeploymentSettings s = data::DeploymentSettings::load();
    EXPECT_FALSE(s.iniFound());
    EXPECT_EQ(s.serverName(), QString());
    EXPECT_EQ(s.rolePassword(), QStringLiteral("do-ambiente"));
}

} // namespace
