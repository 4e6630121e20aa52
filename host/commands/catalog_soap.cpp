// erp-host catalog soap: prints the SOAP registrations the library makes at load, read back from
// the run time's registries (the host and the library share libplatform_soap.so).
#include "host/command.h"
#include "host/library_loader.h"
#include "platform/soap/registry_dump.h"

#include <QTextStream>

namespace {

int run(const QStringList& args)
{
    QTextStream err(stderr);
    if (!args.isEmpty()) {
        err << "erp-host catalog soap: unexpected argument: " << args.first() << '\n';
        return host::ExitUsage;
    }
    host::LibraryLoader library;
    try {
        library.load();
    } catch (const std::exception& e) {
        err << "erp-host catalog soap: " << e.what() << '\n';
        return host::ExitFailure;
    }
    // Read everything before the library goes: its unload takes its registrations out.
    const QString text = soap::RegistryDump::all(soap::InvokableRegistry::instance(), soap::TypeRegistry::instance());
    // The ERP always releases the library before unloading it.
    if (const auto libExit = reinterpret_cast<void (*)()>(library.resolve("LibExit")))
        libExit();
    library.unload();

    QTextStream out(stdout);
    out << text;
    return host::ExitOk;
}

const host::CommandRegistrar reg{{QStringLiteral("catalog soap"), QString(),
                                  QStringLiteral("print the SOAP interfaces, operations and types the library registers at load"),
                                  &run}};

} // namespace
