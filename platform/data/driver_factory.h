#pragma once

#include "platform/data/data_export.h"

#include "platform/data/dialect/connection_setup.h"
#include "platform/data/driver.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace data {

// The engines a connection can be opened on, and the one a database location calls for. The
// kernel knows no engine: each driver describes itself as an Engine (the location schemes it
// serves and how it opens), and the program installs the engines it carries before it opens a
// connection (data::BuiltinDrivers::install() for SQLite and PostgreSQL).
class ERP_DATA_EXPORT DriverFactory {
public:
    struct Request {
        QString location;
        dialect::ConnectionSettings settings;
        bool create = false; // a missing or empty database file becomes a new database
        int busyTimeoutMs = 0;
    };
    struct Engine {
        QString name; // as the host shows it ("SQLite")
        // The location prefixes it serves, compared without case ("postgresql://").
        QStringList schemes;
        // It serves a location with none of the installed schemes (a file path).
        bool files = false;
        // Opens the connection; may rewrite request.location to the one the driver uses.
        std::function<std::unique_ptr<Driver>(Request&)> open;
    };

    // Makes the engine available to the connections opened afterwards; one of the same name is
    // replaced. Safe to call more than once and from any thread.
    static void install(Engine engine);
    // The installed engines' names, in the order they were first installed.
    static QStringList engines();
    // Opens the connection on the engine the location calls for; `location` becomes the one the
    // driver uses (an SQLite URL's file). Raises DatabaseError, NotFound when no installed engine
    // serves the location.
    static std::unique_ptr<Driver> open(Request& request);
};

} // namespace data
