#pragma once

#include <QString>

namespace testsupport {

// The PostgreSQL server the tests run against, when $ERP_TEST_PG names one (scripts/pg_cluster.sh
// run sets it to a throw-away cluster); otherwise the tests run on SQLite files.
class TestServer {
public:
    static bool active();
    static QString location(); // $ERP_TEST_PG
    // The ordinary role the library connects as ($ERP_TEST_PG_ROLE, which pg_cluster.sh sets);
    // empty when none is named, and the library then connects as the server's own user.
    static QString libraryRole();
    // A new, empty database on the server (orafce comes from the cluster's template), named after
    // the process and a counter, owned by the library's role; its location, as that role.
    // Throws std::runtime_error when it cannot be made.
    static QString freshDatabase();
    // Creates the empty database `name` on the server whose maintenance database `server` names
    // (as its administrator), owned by the library's role; the new database's location (the same
    // URL with its name and that role as its user).
    static QString createDatabase(const QString& server, const QString& name);
    // Runs statements (several, separated by ';') on a database of the server straight through
    // libpq, outside the layer under test, as the location's user. Throws std::runtime_error
    // with the server's message.
    static void run(const QString& location, const QString& sql);
    // The same as the server's administrator (the user of $ERP_TEST_PG), on the database that
    // `location` names: for what only a superuser may do (event triggers, roles).
    static void runAsAdministrator(const QString& location, const QString& sql);
    // `location` with another user.
    static QString withUser(const QString& location, const QString& user);
};

} // namespace testsupport
