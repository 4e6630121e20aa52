#include "services/wsmdfe.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WSMDFe"));
    return *instance;
}

} // namespace

void WSMDFe_Initialization()
{
    unit().initialize();
}

void WSMDFe_Finalization()
{
    unit().finalize();
}
