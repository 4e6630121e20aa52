#include "services/wscte.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WSCTe"));
    return *instance;
}

} // namespace

void WSCTe_Initialization()
{
    unit().initialize();
}

void WSCTe_Finalization()
{
    unit().finalize();
}
