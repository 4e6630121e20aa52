// erp-host gui: the host's main window, bound to the library until it closes.
#include "host/command.h"
#include "host/default_database.h"
#include "host/gui_main_window.h"
#include "host/host_session.h"

#include "platform/error/database_error.h"

#include <QApplication>
#include <QFileInfo>
#include <QTextStream>

#include <limits>
#include <optional>

namespace {

struct Arguments {
    // Stays empty until --db is read; parse then puts the default path in its place.
    QString database;
    int company = 1;
    int language = 0; // not given: the one chosen last time
};

// A whole number within [low, high]; out of range is refused, never cut to fit.
bool inRange(const QString& value, int low, int high, int& number)
{
    bool ok = false;
    // Parsing in 64 bits lets a number too large for int be compared instead of wrapped:
    // 3000000000 parses and then fails against high. Text that is no number, or overflows even 64
    // bits, clears ok.
    const qint64 parsed = value.trimmed().toLongLong(&ok);
    if (!ok || parsed < low || parsed > high)
        return false;
    // Written after the checks have passed, so a refused value leaves the caller's default alone.
    number = int(parsed);
    return true;
}

// Reads the arguments strictly as pairs of option and value. On failure it returns nullopt with
// the reason in error, which run prints.
std::optional<Arguments> parse(const QStringList& args, QString& error)
{
    Arguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        // The last argument has no value after it, so it is refused before the option is even
        // looked at; this also keeps the ++i below inside the list.
        if (i + 1 == args.size()) {
            error = QStringLiteral("unknown argument or missing value: %1").arg(arg);
            return std::nullopt;
        }
        const QString value = args.at(++i);
        bool ok = true;
        if (arg == QLatin1String("--db"))
            parsed.database = value;
        else if (arg == QLatin1String("--company"))
            ok = inRange(value, 1, std::numeric_limits<qint32>::max(), parsed.company);
        else if (arg == QLatin1String("--language"))
            ok = inRange(value, 1, 3, parsed.language);
        else
            ok = false;
        // An unknown option and a value out of range end here alike, and the message shows both
        // halves of the pair.
        if (!ok) {
            error = QStringLiteral("bad argument: %1 %2").arg(arg, value);
            return std::nullopt;
        }
    }
    if (parsed.database.isEmpty())
        parsed.database = host::defaultDatabasePath();
    // A folder or a missing path is refused before a session is opened on it.
    if (!QFileInfo(parsed.database).isFile()) {
        error = QStringLiteral("database file not found: %1 (run erp-host demo or init-db)").arg(parsed.database);
        return std::nullopt;
    }
    return parsed;
}

int run(const QStringList& args)
{
    QTextStream err(stderr);
    QString error;
    const std::optional<Arguments> parsed = parse(args, error);
    if (!parsed) {
        err << "erp-host gui: " << error << '\n';
        return host::ExitUsage;
    }
    try {
        // Created inside the try, so a DatabaseError while opening the database turns into a
        // message and an exit code.
        auto session = std::make_unique<host::HostSession>(parsed->database);
        // The window owns the session from here: it loads and binds the library, may switch
        // databases, and its destruction calls LibExit and unloads the library.
        const int language = parsed->language ? parsed->language : host::GuiMainWindow::rememberedLanguage();
        // The window is a local of this block: it is destroyed on the way out, after exec has
        // returned or when start fails. The QApplication object must already exist at this point,
        // as Qt needs it for widgets.
        host::GuiMainWindow window(std::move(session), parsed->company, language);
        if (!window.start())
            return host::ExitFailure;
        window.show();
        // Blocks until the event loop ends; a non-zero result is reduced to ExitFailure.
        return QApplication::exec() == 0 ? host::ExitOk : host::ExitFailure;
    } catch (const data::DatabaseError& e) {
        err << "erp-host gui: " << e.message() << '\n';
        return host::exitCodeOf(e);
    }
}

const host::CommandRegistrar reg{{QStringLiteral("gui"), QStringLiteral("[--db FILE] [--company N] [--language 1|2|3]"),
                                  QStringLiteral("the host's main window: company, language and the library's "
                                                 "delivery map and freight bill entries"),
                                  &run}};

} // namespace
