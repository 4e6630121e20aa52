/*
 * Keeps one process-wide list of engines and picks one by the start of a location. Installing,
 * listing and choosing each hold the registry's mutex, but the chosen opener is copied out and
 * runs after the lock is released, so a slow connection does not hold up other threads.
 */
#include "platform/data/driver_factory.h"

#include "platform/data/database_location.h"
#include "platform/error/database_error.h"

#include <QList>

#include <mutex>

namespace data {

namespace {

struct Registry {
    std::mutex mutex;
    QList<DriverFactory::Engine> engines;
};

Registry& registry()
{
    static Registry instance;
    return instance;
}

bool serves(const DriverFactory::Engine& engine, const QString& location)
{
    for (const QString& scheme : engine.schemes)
        if (location.startsWith(scheme, Qt::CaseInsensitive))
            return true;
    return false;
}

// The engine for the location: the one whose scheme it starts with, else the one for files.
std::function<std::unique_ptr<Driver>(DriverFactory::Request&)> openerFor(const QString& location)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    const DriverFactory::Engine* files = nullptr;
    for (const DriverFactory::Engine& engine : std::as_const(r.engines)) {
        if (serves(engine, location))
            return engine.open;
        if (engine.files && !files)
            files = &engine;
    }
    return files ? files->open : nullptr;
}

} // namespace

void DriverFactory::install(Engine engine)
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    for (Engine& installed : r.engines)
        if (installed.name == engine.name) {
            // Replacing in place keeps the engine's position in the order engines() reports.
            installed = std::move(engine);
            return;
        }
    r.engines.append(std::move(engine));
}

QStringList DriverFactory::engines()
{
    Registry& r = registry();
    const std::lock_guard lock(r.mutex);
    QStringList names;
    for (const Engine& engine : std::as_const(r.engines))
        names << engine.name;
    return names;
}

std::unique_ptr<Driver> DriverFactory::open(Request& request)
{
    const auto open = openerFor(request.location);
    // The message calls engines(), which locks the same non-recursive mutex; that works because
    // openerFor has already released it.
    if (!open)
        throw DatabaseError(QStringLiteral("No database engine is installed for %1 (installed: %2)")
                                .arg(DatabaseLocation::masked(request.location),
                                     engines().isEmpty() ? QStringLiteral("none") : engines().join(QStringLiteral(", "))),
                            error::Kind::NotFound);
    return open(request);
}

} // namespace data
