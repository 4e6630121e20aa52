// erp-host catalog bankslip: prints the bank-slip field map that the library builds at load.
#include "host/command.h"
#include "host/library_loader.h"
#include "hostapi/diagnostics.h"

#include <QTextStream>

namespace {

int run(const QStringList& args)
{
    QTextStream err(stderr);
    if (!args.isEmpty()) {
        err << "erp-host catalog bankslip: unexpected argument: " << args.first() << '\n';
        return host::ExitUsage;
    }
    bool exported = true;
    // Copy the text before the library goes: it lives inside it.
    const QString text = host::LibraryLoader::readLoaded([&exported](host::LibraryLoader& library) {
        const auto diagnostic = reinterpret_cast<ExpedicaoDiagnosticFunction>(library.resolve("ExpedicaoDiagnostic"));
        exported = diagnostic != nullptr;
        return exported ? QString::fromUtf8(diagnostic("bankslip")) : QString();
    });
    if (!exported) {
        err << "erp-host catalog bankslip: the library does not export ExpedicaoDiagnostic\n";
        return host::ExitFailure;
    }
    QTextStream out(stdout);
    out << text;
    return host::ExitOk;
}

const host::CommandRegistrar reg{{QStringLiteral("catalog bankslip"), QString(),
                                  QStringLiteral("print the bank-slip field map: list, index, key, column, JSON key, type"),
                                  &run}};

} // namespace
