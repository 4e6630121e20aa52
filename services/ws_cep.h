#pragma once

// Postal-code (CEP) lookup: port ISDMCep and its types.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WS_CEP_Initialization();
// Takes the registrations out again when the library unloads.
void WS_CEP_Finalization();
