#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QString>

struct sqlite3;

namespace data::dialect {

struct ERP_DIALECT_EXPORT ConnectionSettings {
    QString userName;
};

// Runs on every freshly opened SQLite connection: registers the functions (NVL, DECODE, ...),
// the database's own routines read from the database file, per-connection temporary tables and
// session state. Routines belong to the database file, not to C++ code. Works on a brand-new
// file too. Throws data::DatabaseError when the connection cannot be prepared.
ERP_DIALECT_EXPORT void prepareConnection(sqlite3* db, const ConnectionSettings& settings);

} // namespace data::dialect
