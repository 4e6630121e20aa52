/*
 * Publishes two text functions under topic names and withdraws them again.
 */
#include "library/diagnostics.h"

#include "hostapi/diagnostic_registry.h"
#include "json/udedadosparajson.h"
#include "library/shared_objects.h"

namespace library {

void RegisterDiagnostics()
{
    hostapi::DiagnosticRegistry::add("bankslip", &CatalogoCamposJSON);
    hostapi::DiagnosticRegistry::add("language", &languageDiagnostic);
}

// Empties the whole registry, including topics added by other code.
void UnregisterDiagnostics() { hostapi::DiagnosticRegistry::clear(); }

} // namespace library
