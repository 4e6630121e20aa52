#pragma once

// Freight-management platform, cargo service: port ICargas and the message types it reaches.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void WSCargas_Initialization();
// Takes the registrations out again when the library unloads.
void WSCargas_Finalization();
