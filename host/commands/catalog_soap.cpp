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
    // Read everything before the library goes: its unload takes its registrations out.
    const QString text = host::LibraryLoader::readLoaded([](host::LibraryLoader&) {
        return soap::RegistryDump::all(soap::InvokableRegistry::instance(), soap::TypeRegistry::instance());
    });
    QTextStream out(stdout);
    out << text;
    return host::ExitOk;
}

const host::CommandRegistrar reg{{QStringLiteral("catalog soap"), QString(),
                                  QStringLiteral("print the SOAP interfaces, operations and types the library registers at load"),
                                  &run}};

} // namespace
