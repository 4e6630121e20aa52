#pragma once

// ATM cargo-insurance endorsement: port ATMWebSvrPortType.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void U_AverbacaoSeguroATM_Initialization();
// Takes the registrations out again when the library unloads.
void U_AverbacaoSeguroATM_Finalization();
