#include "services/invoicecareservices1.h"

#include "services/service_unit.h"

namespace {

// Never destroyed: the library's unload hook may run after static destructors.
services::ServiceUnit& unit()
{
    static auto* instance = new services::ServiceUnit(QStringLiteral("InvoiceCareServices1"));
    return *instance;
}

} // namespace

void InvoiceCareServices1_Initialization()
{
    unit().initialize();
}

void InvoiceCareServices1_Finalization()
{
    unit().finalize();
}
