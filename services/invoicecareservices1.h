#pragma once

// InvoiceCare NF-e retrieval: port InvoiceCareServicesSoap and its two result types.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void InvoiceCareServices1_Initialization();
// Takes the registrations out again when the library unloads.
void InvoiceCareServices1_Finalization();
