#pragma once

#include "platform/data/data_export.h"

namespace data {

// The engines this program carries: SQLite files and PostgreSQL servers. A program (the host, the
// library's entry points, a test's or a benchmark's main) installs them before it opens its first
// connection; the call is explicit, so no linker option can leave a driver out.
class ERP_DATA_EXPORT BuiltinDrivers {
public:
    // Installs both with DriverFactory; calling it again changes nothing.
    static void install();
};

} // namespace data
