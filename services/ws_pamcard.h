#pragma once

// PamCard freight payment: port WSTransacional and its request and response types.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WS_PamCard_Initialization();
// Takes the registrations out again when the library unloads.
void WS_PamCard_Finalization();
