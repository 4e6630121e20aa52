// erp-host: the stand-in for the ERP's main program. Every feature is a sub-command registered
// in host/commands/; see the README for the user's guide.
#include "host/command.h"
#include "platform/data/drivers/builtin_drivers.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

namespace {

void printHelp(QTextStream& out)
{
    out << "usage: erp-host COMMAND [ARGS...]\n\ncommands:\n";
    for (const host::Command& command : host::CommandRegistry::all())
        out << "  " << command.name << ' ' << command.usage << "\n      " << command.summary << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    // Headless commands still need a QApplication: the library's windows, fonts and printers
    // live in it. Without a display the offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Headless runs (CI, batch jobs) often have no session runtime folder; give Qt a private one
    // rather than a warning on every command's standard error.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QByteArray runtime = QDir::tempPath().toLocal8Bit() + "/erp-host-runtime-" + QByteArray::number(getuid());
        if (QDir().mkpath(QString::fromLocal8Bit(runtime))
            && QFile::setPermissions(QString::fromLocal8Bit(runtime),
                                     QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
            qputenv("XDG_RUNTIME_DIR", runtime);
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("erp-host"));
    data::BuiltinDrivers::install();

    QStringList args = QApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (args.isEmpty() || args.first() == QLatin1String("--help") || args.first() == QLatin1String("help")) {
        printHelp(args.isEmpty() ? err : out);
        return args.isEmpty() ? host::ExitUsage : host::ExitOk;
    }
    const QString given = args.join(u' ');
    const host::Command* command = host::CommandRegistry::find(args);
    if (!command) {
        err << "erp-host: unknown command: " << given << '\n';
        printHelp(err);
        return host::ExitUsage;
    }
    try {
        return command->run(args);
    } catch (const std::exception& e) {
        err << "erp-host: " << QString::fromUtf8(e.what()) << '\n';
        return host::ExitFailure;
    }
}
