#pragma once

// Meat-traceability reader: port LeitorCarnesWS.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WSIntegracaoSafeTrace_Initialization();
// Takes the registrations out again when the library unloads.
void WSIntegracaoSafeTrace_Finalization();
