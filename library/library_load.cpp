// What happens when the host loads and unloads the library.
#include "library/shared_objects.h"
#include "library/unit_initialization.h"

#include <cstdio>
#include <exception>

namespace {

__attribute__((constructor)) void OnLibraryLoad()
{
    try {
        library::RunUnitInitializations();
        library::LoadLibrary();
    } catch (const std::exception& e) {
        // Nothing may leave a load routine; the host finds the library without its objects.
        std::fprintf(stderr, "expedicao: load failed: %s\n", e.what());
    }
}

__attribute__((destructor)) void OnLibraryUnload()
{
    library::UnloadLibrary();
    library::RunUnitFinalizations();
}

} // namespace
