#include "platform/data/driver_factory.h"

#include "platform/data/database_location.h"
#include "platform/data/postgres/postgres_driver.h"
#include "platform/data/sqlite/sqlite_driver.h"

namespace data {

std::unique_ptr<Driver> DriverFactory::open(Request& request)
{
    if (DatabaseLocation::isPostgres(request.location))
        return std::make_unique<PostgresDriver>(request.location, request.settings);
    request.location = DatabaseLocation::sqlitePath(request.location);
    return std::make_unique<SqliteDriver>(request.location, request.settings,
                                          request.create ? SqliteDriver::OpenMode::Create
                                                         : SqliteDriver::OpenMode::Existing,
                                          request.busyTimeoutMs);
}

} // namespace data
