#include "services/ws_mde.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WS_MDE"));
    return *instance;
}

} // namespace

void WS_MDE_Initialization()
{
    unit().initialize();
}

void WS_MDE_Finalization()
{
    unit().finalize();
}
