#pragma once

// Ravex fleet monitoring: its SOAP, HTTP GET and HTTP POST ports and their shared types.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WSIntegracaoRavex_Initialization();
// Takes the registrations out again when the library unloads.
void WSIntegracaoRavex_Finalization();
