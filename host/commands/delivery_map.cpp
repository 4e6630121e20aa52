// erp-host delivery-map: prints the delivery map through the library's window, headless, to PDF
// (and optionally the list of printed texts and the workbook of its rows).
#include "host/command.h"
#include "host/command_arguments.h"
#include "host/default_database.h"
#include "host/delivery_map_batch.h"
#include "host/host_session.h"
#include "host/terminal_progress.h"

#include "platform/error/database_error.h"

#include <QDir>
#include "platform/data/database_location.h"

#include <QFileInfo>
#include <QTextStream>

#include <optional>

namespace {

using Batch = host::DeliveryMapBatch;
using host::parseCompany;
using host::parseDate;
using host::UsageError;

// What parse() hands to run(): the request goes on to the batch, while the database opens the
// session and the language goes into its parameters.
struct Arguments {
    Batch::Request request;
    QString database;
    int language = 1;
};

// The user's data folder of erp-host, created when missing.
QString defaultPdf()
{
    const QString folder = QDir::homePath() + QStringLiteral("/.local/share/erp-host");
    QDir().mkpath(folder);
    return folder + QStringLiteral("/delivery-map.pdf");
}

// Walks the arguments once, then fills in defaults and checks the result as a whole. Bad input
// throws UsageError before run() opens a session. An option given twice keeps its last value,
// except --manifests, whose numbers add up.
Arguments parse(const QStringList& args)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        // The one option without a value, so it is handled before the check that a value follows.
        if (option == QLatin1String("--sequence")) {
            parsed.request.sequence = true;
            continue;
        }
        // Runs before the name is looked at, so an unknown option in last place is reported as
        // missing its value.
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("%1: missing value").arg(option));
        // The next argument is taken whatever it looks like: "--db --pdf" makes "--pdf" the
        // database.
        const QString value = args[++i];
        if (option == QLatin1String("--db")) {
            parsed.database = value;
        } else if (option == QLatin1String("--company")) {
            // 0: no company chosen, which covers every company.
            parsed.request.company = parseCompany(option, value, 0);
        } else if (option == QLatin1String("--from")) {
            parsed.request.from = parseDate(option, value);
        } else if (option == QLatin1String("--to")) {
            parsed.request.to = parseDate(option, value);
        } else if (option == QLatin1String("--manifests")) {
            // Blank pieces are dropped: "12, ,15" gives 12 and 15, and a lone "," adds nothing.
            for (const QString& manifest : value.split(u','))
                if (!manifest.trimmed().isEmpty())
                    parsed.request.manifests << manifest.trimmed();
            if (parsed.request.manifests.isEmpty())
                throw UsageError(QStringLiteral("--manifests: no manifest number in '%1'").arg(value));
        } else if (option == QLatin1String("--language")) {
            // Compared as text, so "01" is refused and the toInt() below cannot fail.
            if (value != QLatin1String("1") && value != QLatin1String("2") && value != QLatin1String("3"))
                throw UsageError(QStringLiteral("--language: 1, 2 or 3, not %1").arg(value));
            parsed.language = value.toInt();
        } else if (option == QLatin1String("--pdf")) {
            parsed.request.pdfPath = value;
        } else if (option == QLatin1String("--xlsx")) {
            parsed.request.xlsxPath = value;
        } else if (option == QLatin1String("--items")) {
            parsed.request.itemsPath = value;
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(option));
        }
    }
    if (parsed.database.isEmpty())
        parsed.database = host::defaultDatabasePath();
    // A server location is not a file, so only other locations are looked up on disk.
    if (!data::DatabaseLocation::isServer(parsed.database) && !QFileInfo::exists(parsed.database))
        throw UsageError(QStringLiteral("no database at %1 (create one with erp-host init-db)").arg(parsed.database));
    if (parsed.request.pdfPath.isEmpty())
        parsed.request.pdfPath = defaultPdf();
    // Must follow the default above: an --items path equal to the default PDF is then caught even
    // when --pdf was not given.
    if (const auto shared = host::sharedOutput({{QStringLiteral("--pdf"), parsed.request.pdfPath},
                                                {QStringLiteral("--items"), parsed.request.itemsPath},
                                                {QStringLiteral("--xlsx"), parsed.request.xlsxPath}}))
        throw UsageError(QStringLiteral("%1 is given for two outputs").arg(shared->second.path));
    return parsed;
}

// Arguments are settled first, then the session is opened, the library loaded and the batch run;
// each way out maps to an exit code.
int run(const QStringList& given)
{
    QStringList args = given;
    // parse() has no branch for --quiet, which the usage text lists, so the arguments pass through
    // the progress object first.
    host::TerminalProgress progress(args);
    QTextStream out(stdout);
    QTextStream err(stderr);
    Arguments arguments;
    try {
        arguments = parse(args);
    } catch (const UsageError& e) {
        err << "delivery-map: " << e.what() << '\n';
        return host::ExitUsage;
    }
    try {
        host::HostSession session(arguments.database);
        session.loadLibrary();
        const int company = arguments.request.company.value_or(1);
        // The session needs a positive company even when the map covers them all: unset or 0
        // becomes 1, while 7 stays 7. The request's own company is left untouched, so the batch
        // can still tell 0 from 1.
        arguments.request.sessionCompany = company > 0 ? company : 1;
        session.writeParameters(session.defaultParameters(arguments.language, arguments.request.sessionCompany));
        session.dbSync();
        // The request only borrows this pointer; progress is declared outside the try block and so
        // outlives the batch.
        arguments.request.progress = &progress.progress();
        const Batch::Result result = Batch::run(session, arguments.request);
        progress.finishLine();
        // Tested before anything else in the result, so an interrupted run reports just this line
        // and its own exit code.
        if (result.cancelled) {
            err << "delivery-map: interrupted; no file written\n";
            return host::TerminalProgress::exitInterrupted;
        }
        for (const QString& message : result.messages)
            err << "delivery-map: " << message << '\n';
        if (!result.error.isEmpty())
            err << "delivery-map: " << result.error << '\n';
        // Messages and an error text do not decide the exit code; printed() does.
        if (!result.printed())
            return host::ExitFailure;
        out << "Delivery map: " << result.pages << " page(s)\n";
        out << "  PDF: " << QFileInfo(arguments.request.pdfPath).absoluteFilePath() << '\n';
        if (!arguments.request.itemsPath.isEmpty())
            out << "  items: " << QFileInfo(arguments.request.itemsPath).absoluteFilePath() << '\n';
        if (!arguments.request.xlsxPath.isEmpty())
            out << "  workbook: " << QFileInfo(arguments.request.xlsxPath).absoluteFilePath() << '\n';
        return host::ExitOk;
    } catch (const Batch::BadRequest& e) {
        // Arguments that only the batch can judge end like those parse() refuses, with ExitUsage;
        // the handlers below return ExitFailure.
        err << "delivery-map: " << e.what() << '\n';
        return host::ExitUsage;
    } catch (const data::DatabaseError& e) {
        err << "delivery-map: " << arguments.database << ": " << e.message() << '\n';
        return host::ExitFailure;
    } catch (const std::exception& e) {
        err << "delivery-map: " << e.what() << '\n';
        return host::ExitFailure;
    }
}

// The help text repeats the options of parse() and the path of defaultPdf(), so they have to
// change together.
const host::CommandRegistrar reg{
    {QStringLiteral("delivery-map"),
     QStringLiteral("[--db FILE] [--company N] [--from DD/MM/YYYY] [--to DD/MM/YYYY] [--manifests N,N,...] [--sequence] "
                    "[--language 1|2|3] [--pdf FILE] [--xlsx FILE] [--items FILE] [--quiet]"),
     QStringLiteral("print the delivery map through the library's window, headless, to PDF (default: "
                    "~/.local/share/erp-host/delivery-map.pdf); --items lists every text printed, --xlsx saves the map's rows"),
     &run}};

} // namespace
