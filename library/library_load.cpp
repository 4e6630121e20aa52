// What happens when the host loads and unloads the library.
//
// The start-up is a static object with the first initialisation priority a program may use, so
// it runs before every other static initialiser of the library, whatever order the linker put
// the object files in. What the load reaches is therefore built on first use (the units'
// registries, the shared objects) or is constant data, never a namespace-scope object of
// another file. For the same reason it is destroyed after the library's other static objects:
// the unload touches only what is never destroyed (the units' registries) or plain pointers.
#include "library/diagnostics.h"
#include "library/shared_objects.h"
#include "library/unit_initialization.h"

#include "platform/data/drivers/builtin_drivers.h"
#include "platform/ui/process_exit.h"

#include <cstdio>
#include <exception>

namespace {

class LibraryLifetime {
public:
    LibraryLifetime()
    {
        try {
            // The database engines first, before anything may open a connection.
            data::BuiltinDrivers::install();
            library::RunUnitInitializations();
            library::LoadLibrary();
            library::RegisterDiagnostics();
        } catch (const std::exception& e) {
            // Nothing may leave the load; the host finds the library without its objects.
            std::fprintf(stderr, "expedicao: load failed: %s\n", e.what());
        }
    }

    ~LibraryLifetime()
    {
        library::UnregisterDiagnostics();
        library::UnloadLibrary();
        library::RunUnitFinalizations();
    }

    LibraryLifetime(const LibraryLifetime&) = delete;
    LibraryLifetime& operator=(const LibraryLifetime&) = delete;
};

const LibraryLifetime lifetime __attribute__((init_priority(101)));

// Built right after the lifetime, so that at the process's exit the note is taken before the
// lifetime's destructor runs; a dlclose runs the destructor without it.
const struct ProcessExitWatch {
    ProcessExitWatch() { ui::ProcessExit::watch(); }
} processExitWatch __attribute__((init_priority(102)));

} // namespace
