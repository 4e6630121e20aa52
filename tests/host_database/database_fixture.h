#pragma once

#include "host/database/sql_runner.h"

#include "platform/data/connection.h"

#include "tests/support/temp_dir.h"

#include <QString>

#include <memory>

namespace hostdbtest {

// The demo database, created once for the whole test program (no scale), copied for the tests
// that write into it.
class DemoDatabase {
public:
    static const QString& path();
    // A private copy of the demo database in dir.
    static QString copyInto(const testsupport::TempDir& dir);
};

// A connection to a database file as user, with a runner for Oracle SQL.
struct Session {
    Session(const QString& file, const QString& user = QStringLiteral("ORVEL"));
    std::unique_ptr<data::Connection> connection;
    hostdb::SqlRunner sql;
};

} // namespace hostdbtest
