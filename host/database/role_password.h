#pragma once

#include "host/database/host_database_export.h"

#include <QString>

namespace hostdb {

// The password of the application role. It is a deployment setting: the INI beside the
// database file ("<db>.ini", section [Database], key RolePassword), else ERP_ROLE_PASSWORD or
// the deployment's INI read by data::DeploymentSettings. A database created without one gets a
// random password, stored in "<db>.ini" readable by its owner only. Never printed.
class ERP_HOSTDB_EXPORT RolePassword {
public:
    static QString iniPathFor(const QString& databasePath);
    // Where a server database's settings go (it has no folder of its own): the base name
    // "<dbname>@<host>" in the user's configuration folder, ~/.config/erp-host/servers/ (made
    // readable by its owner only), so that its INI is that name plus ".ini".
    static QString serverBase(const QString& location);
    // Empty when none is configured.
    static QString configured(const QString& databasePath);
    static QString generate();
    // Writes the password (and the database file, when the INI names none) into "<db>.ini",
    // keeping its other settings; the file ends with mode 0600. Raises std::runtime_error.
    static void store(const QString& databasePath, const QString& password);
    // store() in two steps: stage() writes the new INI beside "<db>.ini" (mode 0600 from the
    // start) and returns its name; commit() renames it into place. Between them nothing visible
    // has changed, so a caller can stage, put its database in place, then commit.
    static QString stage(const QString& databasePath, const QString& password);
    static void commit(const QString& staged, const QString& databasePath);
};

} // namespace hostdb
