/*
 * Tracks in one flag whether start-up still has to be undone, and warns at unload if so.
 */
#include "library/control_library.h"

#include <cstdio>

namespace library {

namespace {
bool initializedFlag = false;
}

void ControlLibrary::initialize() { initializedFlag = true; }

void ControlLibrary::finalize() { initializedFlag = false; }

bool ControlLibrary::initialized() { return initializedFlag; }

bool ControlLibrary::finalizeCheck()
{
    // Also quiet when initialize() never ran, since the flag starts false.
    if (!initializedFlag)
        return false;
    std::fputs("Need call dxFinalize before free library!\n", stderr);
    std::fflush(stderr);
    return true;
}

} // namespace library
