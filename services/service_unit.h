#pragma once

#include "services/catalogue_module.h"

#include <memory>

namespace services {

// The start-up and shut-down of one service module: the first start-up reads the module's
// catalogue and registers it; a start-up entered again does nothing. Shut-down takes the
// registrations out of the run time's registries (which outlive the library) before freeing the
// descriptors they point at, and resets the once-guard.
class ServiceUnit {
public:
    explicit ServiceUnit(QString moduleName);

    void initialize();
    void finalize();
    bool isInitialized() const { return module_ != nullptr; }
    const CatalogueModule* module() const { return module_.get(); }

private:
    QString moduleName_;
    std::unique_ptr<CatalogueModule> module_;
};

} // namespace services
