#pragma once

// Freight-management platform, CT-e service: port ICTe and the message types it reaches.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WSCTe_Initialization();
// Takes the registrations out again when the library unloads.
void WSCTe_Finalization();
