#include "services/wsnfe.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WSNFe"));
    return *instance;
}

} // namespace

void WSNFe_Initialization()
{
    unit().initialize();
}

void WSNFe_Finalization()
{
    unit().finalize();
}
