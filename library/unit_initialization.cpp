/*
 * Starts and stops the library's service and JSON units from one constant table of function pairs.
 * Initializations walk it from top to bottom and finalizations from bottom to top, so the row
 * order alone decides both sequences. The table is constexpr, so it is ready even when the load
 * runs ahead of the other static initialisers.
 */
#include "library/unit_initialization.h"

#include "json/udedadosparajson.h"
#include "services/invoicecareservices1.h"
#include "services/u_averbacaoseguroatm.h"
#include "services/u_roterizacaovisilogws.h"
#include "services/ws_cep.h"
#include "services/ws_mde.h"
#include "services/ws_pamcard.h"
#include "services/wscargas.h"
#include "services/wscte.h"
#include "services/wsintegracaoravex.h"
#include "services/wsintegracaosafetrace.h"
#include "services/wsmdfe.h"
#include "services/wsnfe.h"

namespace library {

namespace {

// Both pointers are called unchecked, so a row needs two real functions.
struct Unit {
    void (*initialization)();
    void (*finalization)();
};

// The units' sections in unit order: the service modules register in this order, and the
// bank-slip field map is built between WS_PamCard and U_AverbacaoSeguroATM.
constexpr Unit kUnits[] = {
    {WS_CEP_Initialization, WS_CEP_Finalization},
    {WSIntegracaoRavex_Initialization, WSIntegracaoRavex_Finalization},
    {WSIntegracaoSafeTrace_Initialization, WSIntegracaoSafeTrace_Finalization},
    {WSCargas_Initialization, WSCargas_Finalization},
    {WSNFe_Initialization, WSNFe_Finalization},
    {WSCTe_Initialization, WSCTe_Finalization},
    {WSMDFe_Initialization, WSMDFe_Finalization},
    {InvoiceCareServices1_Initialization, InvoiceCareServices1_Finalization},
    {WS_MDE_Initialization, WS_MDE_Finalization},
    {U_RoterizacaoVisilogWS_Initialization, U_RoterizacaoVisilogWS_Finalization},
    {WS_PamCard_Initialization, WS_PamCard_Finalization},
    {UDeDadosParaJSON_Initialization, UDeDadosParaJSON_Finalization},
    {U_AverbacaoSeguroATM_Initialization, U_AverbacaoSeguroATM_Finalization},
};

} // namespace

void RunUnitInitializations()
{
    // An exception from one unit ends the loop and reaches the caller; the rows below it are then
    // not started.
    for (const Unit& unit : kUnits)
        unit.initialization();
}

void RunUnitFinalizations()
{
    for (auto it = std::rbegin(kUnits); it != std::rend(kUnits); ++it)
        it->finalization();
}

} // namespace library
