// What happens when the host loads and unloads the library.
//
// The start-up is a static object of the last file linked into the library (see
// CMakeLists.txt): it is built after every other static object of the library, so the units
// start with their statics in place, and it is destroyed before any of them, both when the host
// unloads the library and when the process ends with the library still loaded.
#include "library/shared_objects.h"
#include "library/unit_initialization.h"

#include <cstdio>
#include <exception>

namespace {

class LibraryLifetime {
public:
    LibraryLifetime()
    {
        try {
            library::RunUnitInitializations();
            library::LoadLibrary();
        } catch (const std::exception& e) {
            // Nothing may leave the load; the host finds the library without its objects.
            std::fprintf(stderr, "expedicao: load failed: %s\n", e.what());
        }
    }

    ~LibraryLifetime()
    {
        library::UnloadLibrary();
        library::RunUnitFinalizations();
    }

    LibraryLifetime(const LibraryLifetime&) = delete;
    LibraryLifetime& operator=(const LibraryLifetime&) = delete;
};

const LibraryLifetime lifetime;

} // namespace
