// erp-host init-db: creates a host database file.
#include "host/command.h"
#include "host/database/init_db_command.h"
#include "host/default_database.h"

#include <QTextStream>

#include <cstdio>

namespace {

int run(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return hostdb::InitDbCommand::run(args, host::defaultDatabasePath(), out, err);
}

const host::CommandRegistrar reg{{QStringLiteral("init-db"), hostdb::InitDbCommand::usage,
                                  hostdb::InitDbCommand::summary, &run}};

} // namespace
