#include "services/service_unit.h"

#include "platform/soap/deferred_registrations.h"

namespace services {

ServiceUnit::ServiceUnit(QString moduleName) : moduleName_(std::move(moduleName)) {}

void ServiceUnit::initialize()
{
    if (module_ || soap::DeferredRegistrations::instance().isPending(this))
        return;
    // Read and registered when the registries are first used, with the settings of now.
    soap::DeferredRegistrations::instance().defer(this, [this, settings = CatalogueSettings::fromEnvironment()] {
        registerNow(settings);
    });
}

void ServiceUnit::registerNow(const CatalogueSettings& settings)
{
    auto module = CatalogueModule::load(moduleName_, settings);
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
    if (soap::DeferredRegistrations::instance().cancel(this) || !module_)
        return;
    module_->unregisterAll(soap::InvokableRegistry::instance(), soap::TypeRegistry::instance());
    module_.reset();
}

bool ServiceUnit::isInitialized() const
{
    return module_ || soap::DeferredRegistrations::instance().isPending(this);
}

const CatalogueModule* ServiceUnit::module() const
{
    soap::DeferredRegistrations::instance().runPending();
    return module_.get();
}

} // namespace services
