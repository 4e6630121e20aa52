// erp-host print-ctrc: prints freight bills through the library's export of a layout, headless,
// into ESC/P, item and text files.
#include "host/command.h"
#include "host/command_arguments.h"
#include "host/default_database.h"
#include "host/freight_bill_batch.h"
#include "host/terminal_progress.h"
#include "host/host_session.h"

#include "platform/error/database_error.h"

#include <QFile>
#include "platform/data/database_location.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>

#include <cstdio>
#include <limits>
#include <optional>

namespace {

using Batch = host::FreightBillBatch;
using host::parseCompany;
using host::parseDate;
using host::parseNumber;
using host::UsageError;

struct Arguments {
    // An empty bill list in the request stands for all listed bills, so an empty list must not
    // come out of a mistake in the input.
    Batch::Request request;
    QString database;
};

// Bill numbers in the order given, each once.
QList<qint64> parseBills(const QString& option, const QStringList& parts)
{
    QList<qint64> bills;
    bills.reserve(parts.size());
    QSet<qint64> seen;
    for (const QString& part : parts) {
        const qint64 number = parseNumber(option, part);
        // A repeated number is an error, not silently dropped: "5,7,5" stops at the second 5 and
        // no bill is printed.
        if (seen.contains(number))
            throw UsageError(QStringLiteral("%1: %2 is given twice").arg(option).arg(number));
        seen.insert(number);
        bills << number;
    }
    return bills;
}

// A list too long for one argument: numbers separated by commas, blanks or new lines, from a
// file or, for "-", standard input.
QList<qint64> readBillsFile(const QString& option, const QString& path)
{
    QFile file;
    // Standard input is opened from its C handle. For a path the comma operator sets the name
    // first and then opens, so both branches yield the bool of an open call.
    const bool opened = path == QLatin1String("-") ? file.open(stdin, QIODevice::ReadOnly)
                                                   : (file.setFileName(path), file.open(QIODevice::ReadOnly));
    if (!opened)
        throw UsageError(QStringLiteral("%1: cannot read %2: %3").arg(option, path, file.errorString()));
    static const QRegularExpression separators(QStringLiteral("[,\\s]+"));
    // Runs of separators count as one and empty parts are skipped, so "12, 13" followed by a blank
    // line and "14," gives 12, 13 and 14.
    const QStringList parts = QString::fromUtf8(file.readAll()).split(separators, Qt::SkipEmptyParts);
    // An empty file has to stop here: passed on, its empty list would mean every listed bill.
    if (parts.isEmpty())
        throw UsageError(QStringLiteral("%1: no bill numbers in %2").arg(option, path));
    return parseBills(option, parts);
}

// Throws UsageError on bad input, which run turns into ExitUsage. Checks that involve several
// options wait until the loop is over, so the order of the options does not matter.
Arguments parse(const QStringList& args)
{
    Arguments parsed;
    // Has no value until --layout is read, which is how a missing option is told from a given one.
    std::optional<int> layout;
    int billChoices = 0; // --bills, --bills-file and --all choose the bills; one of them is needed
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& option = args[i];
        if (option == QLatin1String("--all")) {
            parsed.request.bills.clear(); // no numbers: every listed bill
            ++billChoices;
            continue;
        }
        // Apart from --all, handled above, the options take a value, so one check here covers them
        // and keeps the ++i below inside the list.
        if (i + 1 >= args.size())
            throw UsageError(QStringLiteral("%1: missing value").arg(option));
        const QString value = args[++i];
        if (option == QLatin1String("--layout")) {
            // Compared as text, so "01" or " 1" is refused, and the toInt below cannot fail.
            if (value != QLatin1String("1") && value != QLatin1String("2"))
                throw UsageError(QStringLiteral("--layout: unknown layout %1 (1 or 2)").arg(value));
            layout = value.toInt();
        } else if (option == QLatin1String("--db")) {
            parsed.database = value;
        } else if (option == QLatin1String("--company")) {
            parsed.request.company = parseCompany(option, value);
        } else if (option == QLatin1String("--from")) {
            parsed.request.from = parseDate(option, value);
        } else if (option == QLatin1String("--to")) {
            parsed.request.to = parseDate(option, value);
        } else if (option == QLatin1String("--bills")) {
            // Unlike the file form, this split keeps empty parts: "1,,2" passes an empty text to
            // parseNumber between the two numbers.
            parsed.request.bills = parseBills(option, value.split(u','));
            ++billChoices;
        } else if (option == QLatin1String("--bills-file")) {
            parsed.request.bills = readBillsFile(option, value);
            ++billChoices;
        } else if (option == QLatin1String("--escp")) {
            parsed.request.escpPath = value;
        } else if (option == QLatin1String("--items")) {
            parsed.request.itemsPath = value;
        } else if (option == QLatin1String("--text")) {
            parsed.request.textPath = value;
        } else if (option == QLatin1String("--printer")) {
            if (value.isEmpty())
                throw UsageError(QStringLiteral("--printer: the queue's name is empty"));
            parsed.request.printerQueue = value;
        } else {
            throw UsageError(QStringLiteral("unknown option %1").arg(option));
        }
    }
    if (!layout)
        throw UsageError(QStringLiteral("--layout 1|2 is required"));
    // The bill list alone cannot tell --all from no choice at all, since both leave it empty; the
    // counter can.
    if (billChoices == 0)
        throw UsageError(QStringLiteral("--bills N1,N2,... is required (or --bills-file FILE, or --all)"));
    // The same option given twice is refused as well: "--bills 1 --bills 2" counts two choices,
    // where the second list would otherwise replace the first.
    if (billChoices > 1)
        throw UsageError(QStringLiteral("give only one of --bills, --bills-file and --all"));
    // Equal dates pass and make a range of one day.
    if (parsed.request.from > parsed.request.to)
        throw UsageError(QStringLiteral("--from is after --to"));
    // The cast needs no further check, since layout can hold just 1 or 2 here.
    parsed.request.layout = host::FreightBillWindow::Layout(*layout);
    if (parsed.database.isEmpty())
        parsed.database = host::defaultDatabasePath();
    // A server location is no path on disk, so its existence is left for the connection to find
    // out.
    if (!data::DatabaseLocation::isServer(parsed.database) && !QFileInfo::exists(parsed.database))
        throw UsageError(QStringLiteral("no database at %1 (create one with erp-host init-db)").arg(parsed.database));
    return parsed;
}

// Lists the outputs that were asked for: a file whose path is empty gets no line, and neither does
// the printer when the job number is 0.
void report(QTextStream& out, const Batch::Request& request, const Batch::Result& result)
{
    out << "Layout " << int(request.layout) << ": " << result.bills << " bill(s), " << result.pages << " page(s)\n";
    const std::pair<const char*, QString> files[] = {
        {"ESC/P", request.escpPath}, {"items", request.itemsPath}, {"text", request.textPath}};
    for (const auto& [what, path] : files)
        if (!path.isEmpty())
            out << "  " << what << ": " << QFileInfo(path).absoluteFilePath() << '\n';
    if (result.printerJob != 0)
        out << "  printer: " << request.printerQueue << " (job " << result.printerJob << ")\n";
}

int run(const QStringList& given)
{
    // A copy that TerminalProgress gets first; parse knows no --quiet and would refuse it as an
    // unknown option, so it has to see the list afterwards.
    QStringList args = given;
    host::TerminalProgress progress(args);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Declared outside both try blocks: the first fills it, the second uses it, and a handler
    // below names its database.
    Arguments arguments;
    try {
        arguments = parse(args);
    } catch (const UsageError& e) {
        err << "print-ctrc: " << e.what() << '\n';
        return host::ExitUsage;
    }
    try {
        host::HostSession session(arguments.database);
        // The order matters: the library is loaded, the parameters are written, and DBSync then
        // hands them over, all before the batch uses the library.
        session.loadLibrary();
        session.writeParameters(session.defaultParameters(1, arguments.request.company));
        session.dbSync();
        // The request keeps a pointer to an object owned by progress, which is a local of this
        // function and so outlives the batch.
        arguments.request.progress = &progress.progress();
        const Batch::Result result = Batch::run(session, arguments.request);
        // The progress line is ended before messages and the report are written to the same
        // terminal.
        progress.finishLine();
        for (const QString& message : result.messages)
            err << "print-ctrc: message: " << message << '\n';
        // Printed before the outcome is examined, because a run that was interrupted or failed may
        // already have written pages.
        report(out, arguments.request, result);
        // Tested before the error, since an interrupted run can carry an error text too and must
        // still end with its own exit code.
        if (result.cancelled) {
            if (!result.error.isEmpty())
                err << "print-ctrc: " << result.error << '\n';
            err << "print-ctrc: interrupted; the " << result.pages << " page(s) sent before stay in the outputs\n";
            return host::TerminalProgress::exitInterrupted;
        }
        if (!result.error.isEmpty()) {
            err << "print-ctrc: " << result.error << '\n';
            return host::ExitFailure;
        }
        return host::ExitOk;
    } catch (const Batch::BadRequest& e) {
        // A request the batch refuses counts as wrong usage, like a parse error, not as a failed
        // run.
        err << "print-ctrc: " << e.what() << '\n';
        return host::ExitUsage;
    } catch (const data::DatabaseError& e) {
        err << "print-ctrc: " << arguments.database << ": " << e.message() << '\n';
        return host::exitCodeOf(e);
    } catch (const std::exception& e) {
        // The general handler stands last, since handlers are tried in order and it would
        // otherwise catch the more specific exceptions derived from std::exception.
        err << "print-ctrc: " << e.what() << '\n';
        return host::ExitFailure;
    }
}

const host::CommandRegistrar reg{
    {QStringLiteral("print-ctrc"),
     QStringLiteral("--layout 1|2 [--db FILE] [--company N] [--from DD/MM/YYYY --to DD/MM/YYYY] --bills N1,N2,...|--bills-file FILE|--all "
                    "[--escp FILE] [--items FILE] [--text FILE] [--printer QUEUE] [--quiet]"),
     QStringLiteral("print freight bills through the library's layout 1 or 2, headless: ESC/P bytes, the placed "
                    "items (tab-separated) and the text rendering; --printer spools the ESC/P bytes as one raw "
                    "job on a CUPS queue"),
     &run}};

} // namespace
