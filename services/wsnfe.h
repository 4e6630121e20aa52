#pragma once

// Freight-management platform, NF-e service: port INFe and the message types it reaches.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WSNFe_Initialization();
// Takes the registrations out again when the library unloads.
void WSNFe_Finalization();
