// erp-host init-db: creates a host database file.
#include "host/command.h"
#include "host/database/init_db_command.h"
#include "host/default_database.h"
#include "host/terminal_progress.h"

#include <QTextStream>

#include <cstdio>

namespace {

int run(const QStringList& given)
{
    // A copy, because TerminalProgress is given the list before the command parses it and may
    // change it.
    QStringList args = given;
    host::TerminalProgress progress(args);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int result = hostdb::InitDbCommand::run(args, host::defaultDatabasePath(), out, err, &progress.progress());
    // Ends the progress output before the command returns, whatever the result was.
    progress.finishLine();
    return result;
}

// The usage of InitDbCommand is extended with the option that belongs to the progress display.
const host::CommandRegistrar reg{{QStringLiteral("init-db"), hostdb::InitDbCommand::usage + QStringLiteral(" [--quiet]"),
                                  hostdb::InitDbCommand::summary, &run}};

} // namespace
