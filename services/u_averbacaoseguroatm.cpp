#include "services/u_averbacaoseguroatm.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("U_AverbacaoSeguroATM"));
    return *instance;
}

} // namespace

void U_AverbacaoSeguroATM_Initialization()
{
    unit().initialize();
}

void U_AverbacaoSeguroATM_Finalization()
{
    unit().finalize();
}
