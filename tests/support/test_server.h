#pragma once

#include <QString>

namespace testsupport {

// The PostgreSQL server the tests run against, when $ERP_TEST_PG names one (scripts/pg_cluster.sh
// run sets it to a throw-away cluster); otherwise the tests run on SQLite files.
class TestServer {
public:
    static bool active();
    static QString location(); // $ERP_TEST_PG
    // A new, empty database on the server (orafce comes from the cluster's template), named after
    // the process and a counter; its location. Throws std::runtime_error when it cannot be made.
    static QString freshDatabase();
    // Creates the empty database `name` on the server whose maintenance database `server` names;
    // the new database's location (the same URL with its name).
    static QString createDatabase(const QString& server, const QString& name);
    // Runs statements (several, separated by ';') on a database of the server straight through
    // libpq, outside the layer under test. Throws std::runtime_error with the server's message.
    static void run(const QString& location, const QString& sql);
};

} // namespace testsupport
