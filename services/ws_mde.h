#pragma once

// Received NF-e (recipient manifest): port ISDM and its types.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WS_MDE_Initialization();
// Takes the registrations out again when the library unloads.
void WS_MDE_Finalization();
