#pragma once

// Freight-management platform, MDF-e service: port IMDFe and the message types it reaches.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WSMDFe_Initialization();
// Takes the registrations out again when the library unloads.
void WSMDFe_Finalization();
