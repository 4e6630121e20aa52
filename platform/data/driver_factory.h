#pragma once

#include "platform/data/dialect/connection_setup.h"
#include "platform/data/driver.h"

#include <QString>

#include <memory>

namespace data {

// The driver a database location calls for: a postgresql:// location (see DatabaseLocation)
// opens the PostgreSQL driver, anything else is an SQLite file. Adding an engine adds a driver
// folder and a line here.
class DriverFactory {
public:
    struct Request {
        QString location;
        dialect::ConnectionSettings settings;
        bool create = false; // a missing or empty SQLite file becomes a new database
        int busyTimeoutMs = 0;
    };
    // Opens the connection; `location` becomes the one the driver uses (an SQLite URL's file).
    // Raises DatabaseError.
    static std::unique_ptr<Driver> open(Request& request);
};

} // namespace data
