#include "services/service_unit.h"

namespace services {

ServiceUnit::ServiceUnit(QString moduleName) : moduleName_(std::move(moduleName)) {}

void ServiceUnit::initialize()
{
    if (module_)
        return;
    auto module = CatalogueModule::load(moduleName_, CatalogueSettings::fromEnvironment());
    try {
        module->registerAll(soap::InvokableRegistry::instance(), soap::TypeRegistry::instance());
    } catch (...) {
        // Leave nothing in the registries that points at descriptors about to be freed.
        module->unregisterAll(soap::InvokableRegistry::instance(), soap::TypeRegistry::instance());
        throw;
    }
    module_ = std::move(module);
}

void ServiceUnit::finalize()
{
    if (!module_)
        return;
    module_->unregisterAll(soap::InvokableRegistry::instance(), soap::TypeRegistry::instance());
    module_.reset();
}

} // namespace services
