// erp-host catalog bankslip: prints the bank-slip field map that the library builds at load.
#include "host/command.h"
#include "host/library_loader.h"
#include "hostapi/diagnostic_registry.h"

#include <QTextStream>

namespace {

int run(const QStringList& args)
{
    QTextStream err(stderr);
    if (!args.isEmpty()) {
        err << "erp-host catalog bankslip: unexpected argument: " << args.first() << '\n';
        return host::ExitUsage;
    }
    bool offered = true;
    // Read while the library is loaded: it takes its topics back when it goes.
    const QString text = host::LibraryLoader::readLoaded([&offered](host::LibraryLoader&) {
        offered = hostapi::DiagnosticRegistry::has("bankslip");
        return hostapi::DiagnosticRegistry::text("bankslip");
    });
    if (!offered) {
        err << "erp-host catalog bankslip: the library offers no bankslip diagnostic\n";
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
