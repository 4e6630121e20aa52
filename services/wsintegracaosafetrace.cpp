#include "services/wsintegracaosafetrace.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WSIntegracaoSafeTrace"));
    return *instance;
}

} // namespace

void WSIntegracaoSafeTrace_Initialization()
{
    unit().initialize();
}

void WSIntegracaoSafeTrace_Finalization()
{
    unit().finalize();
}
