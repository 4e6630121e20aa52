#pragma once

#include "services/catalogue_module.h"

#include <memory>

namespace services {

// The start-up and shut-down of one service module: the first start-up has the module's catalogue
// read and registered, when the registries are first used (a program that loads the library and
// never reaches them does not read 240 KB of catalogue text); a start-up entered again does
// nothing. Shut-down takes the
// registrations out of the run time's registries (which outlive the library) before freeing the
// descriptors they point at, and resets the once-guard.
class ServiceUnit {
public:
    explicit ServiceUnit(QString moduleName);

    void initialize();
    void finalize();
    bool isInitialized() const;
    // The module as registered (its registration made first if still waiting).
    const CatalogueModule* module() const;

private:
    void registerNow(const CatalogueSettings& settings);

    QString moduleName_;
    std::unique_ptr<CatalogueModule> module_;
};

} // namespace services
