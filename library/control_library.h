#pragma once

namespace library {

// Stand-in for the grid control library's start-up and shut-down inside a plug-in: it must be
// initialised at load and finalised by LibExit, before the library is unloaded. Unloading it
// still initialised is the host's mistake, which finalizeCheck() reports.
class ControlLibrary {
public:
    static void initialize();
    static void finalize();
    static bool initialized();
    // At unload: writes "Need call dxFinalize before free library!" on standard error when
    // finalize() was never called; returns whether it complained.
    static bool finalizeCheck();
};

} // namespace library
