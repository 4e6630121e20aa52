#include "platform/ui/process_exit.h"

#include <cstdlib>

namespace ui {

namespace {

bool exiting = false;

// Registered by this library, which is never unloaded: it runs at the process's exit only.
void noteExit() { exiting = true; }

} // namespace

void ProcessExit::watch() { std::atexit(&noteExit); }

bool ProcessExit::started() { return exiting; }

} // namespace ui
