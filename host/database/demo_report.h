#pragma once

#include "host/database/host_database_export.h"

class QTextStream;

namespace data {
class Connection;
}

namespace hostdb {

// What a host database holds, for a person: the companies, the number of rows of the main
// tables and the freight bills of company 1.
class ERP_HOSTDB_EXPORT DemoReport {
public:
    static void print(data::Connection& connection, QTextStream& out);
};

} // namespace hostdb
