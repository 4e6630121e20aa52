#pragma once

#include <QString>

namespace host {

// The database file erp-host uses when no --db is given: $ERP_DB when set, else
// $HOME/.local/share/erp-host/erp.db.
QString defaultDatabasePath();

// The database user the host connects as: the deployment's USER NAME, else ORVEL (the demo
// database grants it every company).
QString defaultUserName();

} // namespace host
