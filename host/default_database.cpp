/*
 * Supplies the host's fallback database path and user name, each taken from configuration first
 * and from a fixed default when that is empty.
 */
#include "host/default_database.h"

#include "platform/data/deployment_settings.h"

#include <QDir>

namespace host {

QString defaultDatabasePath()
{
    // A variable set to nothing counts as unset.
    const QString configured = qEnvironmentVariable("ERP_DB");
    if (!configured.isEmpty())
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/share/erp-host/erp.db");
}

QString defaultUserName()
{
    const QString configured = data::DeploymentSettings::load().userName();
    return configured.isEmpty() ? QStringLiteral("ORVEL") : configured;
}

} // namespace host
