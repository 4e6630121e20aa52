/*
 * Builds the connection settings in layers, the INI file first and the environment over it, and
 * turns the result into the parameter lines a Database takes. A missing or unreadable file is no
 * error: the values then come from the environment alone or stay empty.
 */
#include "platform/data/deployment_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace data {

namespace {

QString executableDir()
{
    // applicationDirPath() needs an application object; without one, as in a host that is no Qt
    // program, the link Linux keeps to the running executable gives the path, less its last
    // section.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(u'/', 0, -2);
}

void override(QString& value, const char* variable)
{
    // Set but empty counts as set, so an empty variable clears the file's value.
    if (qEnvironmentVariableIsSet(variable))
        value = qEnvironmentVariable(variable);
}

} // namespace

QString DeploymentSettings::defaultIniPath()
{
    const QString configured = qEnvironmentVariable("ERP_CONFIG");
    if (!configured.isEmpty())
        return configured;
    return QDir(executableDir()).filePath(QStringLiteral("expedicao.ini"));
}

DeploymentSettings DeploymentSettings::load() { return load(defaultIniPath()); }

DeploymentSettings DeploymentSettings::load(const QString& iniPath)
{
    DeploymentSettings s;
    s.iniPath_ = iniPath;
    const QFileInfo file(iniPath);
    s.iniFound_ = file.isFile() && file.isReadable();
    if (s.iniFound_) {
        QSettings ini(iniPath, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Database"));
        s.serverName_ = ini.value(QStringLiteral("ServerName")).toString();
        s.userName_ = ini.value(QStringLiteral("UserName")).toString();
        s.password_ = ini.value(QStringLiteral("Password")).toString();
        s.rolePassword_ = ini.value(QStringLiteral("RolePassword")).toString();
        if (!s.serverName_.isEmpty() && QFileInfo(s.serverName_).isRelative())
            s.serverName_ = QDir::cleanPath(file.absoluteDir().filePath(s.serverName_));
    }
    // Applied after the path step above, so a relative ERP_SERVER_NAME stays as given.
    override(s.serverName_, "ERP_SERVER_NAME");
    override(s.userName_, "ERP_USER_NAME");
    override(s.password_, "ERP_PASSWORD");
    override(s.rolePassword_, "ERP_ROLE_PASSWORD");
    return s;
}

QStringList DeploymentSettings::connectionParams() const
{
    return {QStringLiteral("SERVER NAME=") + serverName_, QStringLiteral("USER NAME=") + userName_,
            QStringLiteral("PASSWORD=") + password_};
}

} // namespace data
