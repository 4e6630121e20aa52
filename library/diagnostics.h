#pragma once

namespace library {

// The library's diagnostic topics ("bankslip", "language") in the host's registry: registered
// when the library is loaded, taken back before it is unmapped.
void RegisterDiagnostics();
void UnregisterDiagnostics();

} // namespace library
