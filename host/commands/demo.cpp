// erp-host demo: creates the demo database at the default path when it is missing, then shows
// what it holds.
#include "host/command.h"
#include "host/database/database_creator.h"
#include "host/database/demo_report.h"
#include "host/default_database.h"
#include "host/host_sequence.h"

#include "platform/data/connection.h"
#include "platform/error/database_error.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

namespace {

int run(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (!args.isEmpty()) {
        err << "demo: takes no arguments\n";
        return host::ExitUsage;
    }
    const QString path = host::defaultDatabasePath();
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        try {
            hostdb::CreateOptions options;
            options.path = path;
            options.demo = true;
            const hostdb::CreateResult created = hostdb::DatabaseCreator::create(options);
            out << "Created the demo database.\n";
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
    try {
        data::Connection connection(path, data::dialect::ConnectionSettings{QStringLiteral("ORVEL")});
        out << "Database: " << QFileInfo(path).absoluteFilePath() << "\n\n";
        hostdb::DemoReport::print(connection, out);
        out << "\nThe database is the file " << QFileInfo(path).absoluteFilePath()
            << " (set ERP_DB to use another one).\n\n";
    } catch (const data::DatabaseError& e) {
        err << "demo: " << path << ": " << e.message() << '\n';
        return host::ExitUsage;
    }
    return host::runHostSequence(path, out, err);
}

const host::CommandRegistrar reg{{QStringLiteral("demo"), QString(),
                                  QStringLiteral("create the demo database at the default path when missing "
                                                 "($ERP_DB, else ~/.local/share/erp-host/erp.db), show what it holds and run the "
                                                 "host's sequence with the library on it"),
                                  &run}};

} // namespace
