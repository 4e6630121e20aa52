#pragma once

#include <QString>

namespace ui {
class Application;
}

namespace library {

// The library's own application object, which owns the shared objects; null outside the
// library's life.
ui::Application* application();

// Load: the application object, the control library, the shared objects in their order, the
// short date format. Unload: the complaint when LibExit was not called, then the application
// object and whatever it still owns, so that nothing of the library outlives its mapping.
void LoadLibrary();
void UnloadLibrary();

// LibExit: frees the shared objects in creation order (empty globals skipped) and finalises the
// control library; a second call does nothing.
void ReleaseSharedObjects();

// The active language number of the library's dispatcher, for the host's diagnostics; empty
// when the data module does not exist.
QString languageDiagnostic();

// DBSync: the application's window, F_Erro's hook, then the data module binds to the handle.
void BindToHost(const void* hostHandle);

} // namespace library
