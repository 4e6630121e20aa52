/*
 * Turns the arguments of init-db into CreateOptions, has DatabaseCreator build the database and
 * reports the outcome as text and an exit code. Arguments are checked in full before a folder or
 * database is touched, so a usage error leaves nothing behind. What was created goes to out;
 * errors and the superuser advice go to err. Exceptions end here: each handler becomes a message
 * and a code for the caller.
 */
#include "host/database/init_db_command.h"

#include "host/database/database_creator.h"

#include "platform/error/database_error.h"
#include "platform/ui/abort.h"
#include "platform/ui/progress.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace hostdb {

namespace {

enum Exit { Ok = 0, Failure = 1, Usage = 2, Interrupted = 130 };

// The options, or nullopt after printing why the arguments are wrong.
std::optional<CreateOptions> parse(const QStringList& args, QTextStream& err)
{
    CreateOptions options;
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // An option that needs a value matches its branch only when another argument follows.
        // "--db" in last place therefore falls to the final else, which words it as a missing
        // value.
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("--demo")) {
            options.demo = true;
        } else if (arg == QLatin1String("--force")) {
            options.force = true;
        } else if (arg == QLatin1String("--db") && hasValue) {
            // The ++i consumes the value, so the loop does not look at it again as an option.
            options.path = args.at(++i);
            if (options.path.isEmpty()) {
                err << "init-db: --db needs a file name\n";
                return std::nullopt;
            }
        } else if (arg == QLatin1String("--scale") && hasValue) {
            bool ok = false;
            options.scale = args.at(++i).toInt(&ok);
            // toInt clears ok for text such as "abc" or a number too large for int; "0" converts
            // but fails the range check. After the ++i above, args.at(i) is the refused value
            // itself.
            if (!ok || options.scale < 1) {
                err << "init-db: --scale needs a whole number of at least 1, not \"" << args.at(i) << "\"\n";
                return std::nullopt;
            }
            // "--scale 3" alone gives demo data at scale 3; without this the scale would have
            // nothing to multiply.
            options.demo = true;
        } else {
            err << "init-db: " << (arg.startsWith(u'-') && !hasValue ? "missing value for " : "unknown argument ")
                << arg << "\nusage: erp-host init-db " << InitDbCommand::usage << '\n';
            return std::nullopt;
        }
    }
    return options;
}

} // namespace

int InitDbCommand::run(const QStringList& args, const QString& defaultPath, QTextStream& out, QTextStream& err,
                       ui::Progress* progress)
{
    std::optional<CreateOptions> options = parse(args, err);
    if (!options)
        return Usage;
    // Empty can only mean that --db was not given, since parse() refuses an empty name. Only the
    // default folder is made here, not one named by the user.
    if (options->path.isEmpty()) {
        options->path = defaultPath;
        QDir().mkpath(QFileInfo(defaultPath).absolutePath());
    }
    // The first matching handler wins, so std::exception has to stay last: placed earlier it would
    // take the types derived from it and their own exit codes would be lost.
    try {
        options->progress = progress;
        // Started only now because steps() is asked of the complete options, with path, demo and
        // scale settled.
        if (progress)
            progress->start(options->steps(), QStringLiteral("init-db"));
        const CreateResult result = DatabaseCreator::create(*options);
        out << "Created " << result.path << " with the schema and the database's routines";
        if (options->demo)
            out << ", and the demo data" << (options->scale > 1 ? QStringLiteral(" at scale %1").arg(options->scale) : QString());
        out << ".\n";
        if (!result.rolePasswordIni.isEmpty())
            out << "No role password was configured: a new one was generated and stored in "
                << result.rolePasswordIni << " (readable by you only).\n";
        // Advice, not a failure: the database exists by now, so the exit code stays 0.
        if (!result.serverUser.isEmpty())
            err << "init-db: " << result.serverUser
                << " is a superuser: let the library connect as an ordinary role that owns the database, so that a "
                   "fault cannot reach the server's files or programs. As the administrator:\n"
                   "  CREATE ROLE erp LOGIN;  -- a password for it goes in ~/.pgpass\n"
                   "  CREATE DATABASE erp OWNER erp;\n"
                   "  \\c erp\n"
                   "  CREATE EXTENSION orafce;\n"
                   "then run init-db again with --db postgresql://erp@HOST/erp.\n";
        return Ok;
    } catch (const ui::Abort&) {
        err << "init-db: interrupted; nothing was written\n";
        return Interrupted;
    } catch (const DatabaseCreator::Refused& e) {
        err << "init-db: " << QString::fromUtf8(e.what()) << '\n';
        return Usage;
    } catch (const data::DatabaseError& e) {
        err << "init-db: " << e.message() << '\n';
        return Failure;
    } catch (const std::exception& e) {
        err << "init-db: " << QString::fromUtf8(e.what()) << '\n';
        return Failure;
    }
}

} // namespace hostdb
