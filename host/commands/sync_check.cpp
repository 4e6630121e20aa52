// erp-host sync-check: the host's hand-over to the library and nothing else. Writes exactly the
// given parameters as "*BDE*" rows, calls DBSync, prints what is left in orvel.orvel_session and
// the language the library took, then calls LibExit and unloads.
#include "host/command.h"
#include "host/default_database.h"
#include "host/host_session.h"

#include "platform/data/database.h"
#include "platform/error/database_error.h"
#include "platform/data/query.h"

#include "platform/data/database_location.h"

#include <QFileInfo>
#include <QTextStream>

#include <limits>
#include <optional>

namespace {

struct Arguments {
    QString database;
    // Kept in the order given on the command line; a name given twice is kept twice.
    QList<host::HostParameter> parameters;
};

// The parameters the library reads as numbers take only values it can hold: a language 1 to 3
// and a company code from 1. Anything else is refused here rather than cut by the library.
QString outOfRange(const QString& name, const QString& value)
{
    struct Bounds {
        const char* name;
        qint64 low;
        qint64 high;
    };
    // Both ends are allowed values. A name that is not in this table is not checked at all and
    // passes with an empty result.
    static constexpr Bounds bounds[] = {{"LANGUAGE", 1, 3}, {"DEFAULT COMPANY", 1, std::numeric_limits<qint32>::max()}};
    for (const Bounds& b : bounds) {
        // Case is ignored, so "language=9" is refused just like "LANGUAGE=9".
        if (name.compare(QLatin1String(b.name), Qt::CaseInsensitive) != 0)
            continue;
        bool ok = false;
        // Parsed in 64 bits so that a number beyond 32 bits is seen as too large: 2147483648
        // parses and then fails against the company's upper bound. An empty value clears ok and is
        // refused.
        const qint64 number = value.trimmed().toLongLong(&ok);
        if (!ok || number < b.low || number > b.high)
            return QStringLiteral("--param %1: a whole number from %2 to %3, not %4").arg(name).arg(b.low).arg(b.high).arg(value);
    }
    return {};
}

std::optional<Arguments> parse(const QStringList& args, QString& error)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // Checked once for both options, so that the ++i in each branch below stays inside the
        // list.
        const bool takesValue = arg == QLatin1String("--db") || arg == QLatin1String("--param");
        if (takesValue && i + 1 == args.size()) {
            error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }
        if (arg == QLatin1String("--db")) {
            parsed.database = args.at(++i);
        } else if (arg == QLatin1String("--param")) {
            const QString assignment = args.at(++i);
            const qsizetype eq = assignment.indexOf(u'=');
            // Covers two cases: -1 when there is no equals sign, and 0 when the name before it is
            // empty.
            if (eq <= 0) {
                error = QStringLiteral("--param needs NAME=VALUE: %1").arg(assignment);
                return std::nullopt;
            }
            // The split is at the first equals sign, so "A=b=c" gives the name A and the value
            // "b=c", and "A=" gives an empty value.
            const QString name = assignment.left(eq);
            const QString value = assignment.mid(eq + 1);
            // An empty text means the value is acceptable; otherwise it is the complete message
            // for the user.
            if (const QString why = outOfRange(name, value); !why.isEmpty()) {
                error = why;
                return std::nullopt;
            }
            parsed.parameters.append({name, value});
        } else {
            error = QStringLiteral("unknown argument: %1").arg(arg);
            return std::nullopt;
        }
    }
    if (parsed.database.isEmpty())
        parsed.database = host::defaultDatabasePath();
    // A server location is not looked up on disk; for a file, a folder of that name is refused
    // too.
    if (!data::DatabaseLocation::isServer(parsed.database) && !QFileInfo(parsed.database).isFile()) {
        error = QStringLiteral("database file not found: %1").arg(parsed.database);
        return std::nullopt;
    }
    return parsed;
}

// Reads through the session's own connection, so it sees what DBSync left there. The database and
// query objects are locals, gone again before run unloads the library.
void printSessionRows(host::HostSession& session, QTextStream& out)
{
    data::Database database(QStringLiteral("erp-host sync-check"));
    database.attach(&session.connection());
    data::Query query;
    // The query finds its connection by the name of the database object, so that object must be
    // attached and stay alive while the query is open.
    query.setDatabaseName(database.name());
    query.setSql({QStringLiteral("select name, c_value, n_value from orvel.orvel_session order by n_value, name")});
    query.open();
    // A header line comes first, so a table without rows still prints its column names.
    out << "name\tc_value\tn_value\n";
    for (query.first(); !query.eof(); query.next())
        out << query.fieldByName(QStringLiteral("name")).asString() << '\t'
            << query.fieldByName(QStringLiteral("c_value")).asString() << '\t'
            << query.fieldByName(QStringLiteral("n_value")).displayText() << '\n';
}

int run(const QStringList& args)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    QString error;
    const std::optional<Arguments> parsed = parse(args, error);
    if (!parsed) {
        err << "erp-host sync-check: " << error << '\n';
        return host::ExitUsage;
    }
    try {
        host::HostSession session(parsed->database);
        // Loading, writing the rows and calling DBSync must follow in this order, as DBSync picks
        // up the rows written just before it.
        session.loadLibrary();
        session.writeParameters(parsed->parameters);
        // callExport gives the failure of the call as text, empty when it went well, so a failing
        // DBSync is reported under its own name and ends the check before anything is printed.
        const QString failure = host::HostSession::callExport([&] { session.dbSync(); });
        if (!failure.isEmpty()) {
            err << "DBSync: " << failure << '\n';
            return host::ExitFailure;
        }
        printSessionRows(session, out);
        // Asked while the library is still loaded, since the answer comes from it; it has to stay
        // ahead of unloadLibrary.
        out << "language\t" << session.diagnostic("language") << '\n';
        // Writes the results out before the library shuts down, so they do not sit in the buffer
        // while its exit code runs.
        out.flush();
        // Called here rather than left to the end of the session's life, so a DatabaseError it
        // throws still reaches the handler below.
        session.unloadLibrary();
    } catch (const data::DatabaseError& e) {
        err << "erp-host sync-check: " << e.message() << '\n';
        return host::exitCodeOf(e);
    }
    return host::ExitOk;
}

// The usage marks --param as repeatable; with none given, the hand-over runs with an empty
// parameter list.
const host::CommandRegistrar reg{
    {QStringLiteral("sync-check"), QStringLiteral("[--db FILE] [--param NAME=VALUE]..."),
     QStringLiteral("hand the given parameters to the library (DBSync), print the session rows left and "
                    "the language the library took"),
     &run}};

} // namespace
