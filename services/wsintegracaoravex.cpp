#include "services/wsintegracaoravex.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WSIntegracaoRavex"));
    return *instance;
}

} // namespace

void WSIntegracaoRavex_Initialization()
{
    unit().initialize();
}

void WSIntegracaoRavex_Finalization()
{
    unit().finalize();
}
