// erp-host demo: creates the demo database at the default path (or the file --db names) when it
// is missing, then shows what it holds. A server database (--db postgresql://...) is never
// created here: init-db --demo prepares it.
#include "host/command.h"
#include "host/database/database_creator.h"
#include "host/database/demo_report.h"
#include "host/default_database.h"
#include "host/host_sequence.h"

#include "platform/data/connection.h"
#include "platform/data/database_location.h"
#include "platform/error/database_error.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

// The database --db names (--db LOCATION or --db=LOCATION), else the default one; empty on bad
// arguments.
QString databaseOf(const QStringList& args)
{
    if (args.isEmpty()) return host::defaultDatabasePath();
    // An empty LOCATION comes back as it is, and run treats that like bad arguments.
    if (args.size() == 2 && args[0] == QLatin1String("--db")) return args[1];
    // The prefix "--db=" is five characters long, so a bare "--db=" fails the size test and falls
    // through to the empty result, while "--db=/tmp/a.db" gives "/tmp/a.db".
    if (args.size() == 1 && args[0].startsWith(QLatin1String("--db=")) && args[0].size() > 5) return args[0].mid(5);
    return {};
}

// Where the outputs go: beside a database file, in the current folder for a server database.
QString outputFolder(const QString& location)
{
    if (data::DatabaseLocation::isServer(location)) return QDir::currentPath();
    return QFileInfo(location).absolutePath();
}

// The location in the form used for output: a server's goes through masked, because such a
// location can carry a password, and a file's becomes absolute, so the user can find it whatever
// folder the command ran in.
QString shown(const QString& location)
{
    if (data::DatabaseLocation::isServer(location)) return data::DatabaseLocation::masked(location);
    return QFileInfo(location).absoluteFilePath();
}

int run(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QString path = databaseOf(args);
    if (path.isEmpty()) {
        err << "demo: takes only --db LOCATION\n";
        return host::ExitUsage;
    }
    const bool server = data::DatabaseLocation::isServer(path);
    // An existing file is opened as it is, so a second run shows the same database instead of
    // building a new one. A server location skips this block and goes straight to the connection.
    if (!server && !QFileInfo::exists(path)) {
        // On a first run the folder of the default path may not exist yet; mkpath makes the
        // missing levels, and does nothing when they are there.
        QDir().mkpath(QFileInfo(path).absolutePath());
        try {
            hostdb::CreateOptions options;
            options.path = path;
            options.demo = true;
            const hostdb::CreateResult created = hostdb::DatabaseCreator::create(options);
            out << "Created the demo database.\n";
            // An empty name means there is no password file to tell the user about.
            if (!created.rolePasswordIni.isEmpty())
                out << "Its role password was generated and stored in " << created.rolePasswordIni
                    << " (readable by you only).\n";
        } catch (const hostdb::DatabaseCreator::Refused& e) {
            err << "demo: " << QString::fromUtf8(e.what()) << '\n';
            return host::ExitUsage;
        } catch (const data::DatabaseError& e) {
            err << "demo: " << e.message() << '\n';
            return host::ExitFailure;
        }
    }
    // The connection lives inside this block, so it is destroyed before runHostSequence is given
    // the same path below.
    try {
        data::Connection connection(path, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")});
        out << "Database: " << shown(path) << "\n\n";
        hostdb::DemoReport::print(connection, out);
        if (server)
            out << "\nThe database is " << shown(path) << "; the outputs go to the current folder.\n\n";
        else
            out << "\nThe database is the file " << shown(path) << " (set ERP_DB or --db to use another one).\n\n";
    } catch (const data::DatabaseError& e) {
        // The error text may repeat the location, so it is masked too, not just the path printed
        // in front of it.
        err << "demo: " << shown(path) << ": " << data::DatabaseLocation::maskedMessage(e.message(), path) << '\n';
        return host::ExitUsage;
    }
    // The exit code of the sequence becomes that of the command.
    return host::runHostSequence(path, outputFolder(path), out, err);
}

// A namespace-scope object: its constructor runs during static initialisation and hands over the
// name, the usage, the summary and run, so no other code has to mention this command.
const host::CommandRegistrar reg{{QStringLiteral("demo"), QStringLiteral("[--db LOCATION]"),
                                  QStringLiteral("create the demo database when missing (--db FILE, else $ERP_DB, "
                                                 "else ~/.local/share/erp-host/erp.db; a server database comes from init-db --demo), show what it holds and run the "
                                                 "host's sequence with the library on it"),
                                  &run}};

} // namespace
