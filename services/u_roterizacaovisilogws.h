#pragma once

// VisiLog route planning: port VisiLog_Rotas_PRO_WSSoap.
// Registers with the SOAP run time when the library loads; a second start-up does nothing.
void U_RoterizacaoVisilogWS_Initialization();
// Takes the registrations out again when the library unloads.
void U_RoterizacaoVisilogWS_Finalization();
