#include "services/ws_pamcard.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WS_PamCard"));
    return *instance;
}

} // namespace

void WS_PamCard_Initialization()
{
    unit().initialize();
}

void WS_PamCard_Finalization()
{
    unit().finalize();
}
