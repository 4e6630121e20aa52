#include "services/u_roterizacaovisilogws.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("U_RoterizacaoVisilogWS"));
    return *instance;
}

} // namespace

void U_RoterizacaoVisilogWS_Initialization()
{
    unit().initialize();
}

void U_RoterizacaoVisilogWS_Finalization()
{
    unit().finalize();
}
