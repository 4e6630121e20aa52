#include "host/default_database.h"

#include <QDir>

namespace host {

QString defaultDatabasePath()
{
    const QString configured = qEnvironmentVariable("ERP_DB");
    if (!configured.isEmpty())
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/share/erp-host/erp.db");
}

} // namespace host
