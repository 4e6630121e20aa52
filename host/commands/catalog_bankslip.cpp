// erp-host catalog bankslip: prints the bank-slip field map that the library builds at load.
#include "host/command.h"
#include "host/library_loader.h"
#include "library/diagnostics.h"

#include <QTextStream>

namespace {

int run(const QStringList& args)
{
    QTextStream err(stderr);
    if (!args.isEmpty()) {
        err << "erp-host catalog bankslip: unexpected argument: " << args.first() << '\n';
        return host::ExitUsage;
    }
    host::LibraryLoader library;
    library.load();
    const auto diagnostic = reinterpret_cast<ExpedicaoDiagnosticFunction>(library.resolve("ExpedicaoDiagnostic"));
    if (!diagnostic) {
        err << "erp-host catalog bankslip: the library does not export ExpedicaoDiagnostic\n";
        return host::ExitFailure;
    }
    // Copy the text before the library goes: it lives inside it.
    const QString text = QString::fromUtf8(diagnostic("bankslip"));
    // The ERP always releases the library before unloading it.
    if (const auto libExit = reinterpret_cast<void (*)()>(library.resolve("LibExit")))
        libExit();
    library.unload();

    QTextStream out(stdout);
    out << text;
    return host::ExitOk;
}

const host::CommandRegistrar reg{{QStringLiteral("catalog bankslip"), QString(),
                                  QStringLiteral("print the bank-slip field map: list, index, key, column, JSON key, type"),
                                  &run}};

} // namespace
