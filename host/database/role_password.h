#pragma once

#include <QString>

namespace hostdb {

// The password of the application role. It is a deployment setting: the INI beside the
// database file ("<db>.ini", section [Database], key RolePassword), else ERP_ROLE_PASSWORD or
// the deployment's INI read by data::DeploymentSettings. A database created without one gets a
// random password, stored in "<db>.ini" readable by its owner only. Never printed.
class RolePassword {
public:
    static QString iniPathFor(const QString& databasePath);
    // Empty when none is configured.
    static QString configured(const QString& databasePath);
    static QString generate();
    // Writes the password (and the database file, when the INI names none) into "<db>.ini",
    // keeping its other settings; the file ends with mode 0600. Raises std::runtime_error.
    static void store(const QString& databasePath, const QString& password);
};

} // namespace hostdb
