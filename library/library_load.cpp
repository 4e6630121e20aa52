// What happens when the host loads and unloads the library.
#include "library/unit_initialization.h"

namespace {

__attribute__((constructor)) void OnLibraryLoad()
{
    library::RunUnitInitializations();
}

__attribute__((destructor)) void OnLibraryUnload()
{
    library::RunUnitFinalizations();
}

} // namespace
