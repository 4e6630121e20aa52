#pragma once

#include "platform/data/data_export.h"

#include <QString>

namespace data {

// Where a database lives, which picks its backend: a file path (or "sqlite:FILE") is an SQLite
// file, "postgresql://[user[:password]@]host[:port]/dbname" (or "postgres://") a PostgreSQL
// server reached through libpq, which also reads the PG* environment variables and the password
// file (~/.pgpass or $PGPASSFILE). A password written in the location is never shown: every
// message names the location through masked().
class ERP_DATA_EXPORT DatabaseLocation {
public:
    enum class Backend { Sqlite, Postgres };

    static Backend backendOf(const QString& location);
    static bool isPostgres(const QString& location) { return backendOf(location) == Backend::Postgres; }
    // The SQLite file a location names ("sqlite:" taken off).
    static QString sqlitePath(const QString& location);
    // The location with any password replaced by "***", fit for messages and logs.
    static QString masked(const QString& location);
    // A message with every occurrence of the location's password replaced by "***" (an engine's
    // message may quote the connection string).
    static QString maskedMessage(const QString& message, const QString& location);
};

} // namespace data
