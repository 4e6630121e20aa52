/*
 * Registers the SQLite and PostgreSQL engines with the factory once per process; concurrent
 * callers wait until the first registration is complete.
 */
#include "platform/data/drivers/builtin_drivers.h"

#include "platform/data/driver_factory.h"
#include "platform/data/postgres/postgres_driver.h"
#include "platform/data/sqlite/sqlite_driver.h"

#include <mutex>

namespace data {

void BuiltinDrivers::install()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        DriverFactory::install(SqliteDriver::engine());
        DriverFactory::install(PostgresDriver::engine());
    });
}

} // namespace data
