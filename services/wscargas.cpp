#include "services/wscargas.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("WSCargas"));
    return *instance;
}

} // namespace

void WSCargas_Initialization()
{
    unit().initialize();
}

void WSCargas_Finalization()
{
    unit().finalize();
}
