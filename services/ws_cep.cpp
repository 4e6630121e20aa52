#include "services/ws_cep.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WS_CEP"));
    return *instance;
}

} // namespace

void WS_CEP_Initialization()
{
    unit().initialize();
}

void WS_CEP_Finalization()
{
    unit().finalize();
}
