#pragma once

#include "platform/data/data_export.h"

#include <QString>
#include <QStringList>

namespace data {

// The deployment's connection settings, used only when the library connects by itself: an INI
// file ($ERP_CONFIG, else expedicao.ini beside the running executable), section [Database],
// keys ServerName (database file; relative paths start at the INI file's folder), UserName,
// Password and RolePassword. The environment variables ERP_SERVER_NAME, ERP_USER_NAME,
// ERP_PASSWORD and ERP_ROLE_PASSWORD override the file. Passwords are never logged or printed.
class ERP_DATA_EXPORT DeploymentSettings {
public:
    // Reads the file (a missing file leaves every value empty) and applies the environment.
    static DeploymentSettings load();
    static DeploymentSettings load(const QString& iniPath);
    // $ERP_CONFIG, else expedicao.ini in the folder of the running executable.
    static QString defaultIniPath();

    const QString& iniPath() const { return iniPath_; }
    bool iniFound() const { return iniFound_; }
    const QString& serverName() const { return serverName_; }
    const QString& userName() const { return userName_; }
    const QString& password() const { return password_; }
    const QString& rolePassword() const { return rolePassword_; }

    // "SERVER NAME=...", "USER NAME=...", "PASSWORD=..." for a database's parameter list.
    QStringList connectionParams() const;

private:
    QString iniPath_;
    bool iniFound_ = false;
    QString serverName_;
    QString userName_;
    QString password_;
    QString rolePassword_;
};

} // namespace data
