#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace data::dialect {

class SchemaCatalog;

struct ERP_DIALECT_EXPORT ConnectionSettings {
    QString userName;
};

// Runs on every freshly opened SQLite connection: registers the functions (NVL, DECODE, ...),
// the database's own routines read from the database file, per-connection temporary tables and
// session state. Routines belong to the database file, not to C++ code. Works on a brand-new
// file too. `catalog`, when given, becomes the connection's catalog (its driver's), filled from
// the file; else the connection gets one of its own. Throws data::DatabaseError when the
// connection cannot be prepared.
ERP_DIALECT_EXPORT void prepareConnection(sqlite3* db, const ConnectionSettings& settings,
                                          std::shared_ptr<SchemaCatalog> catalog = {});

} // namespace data::dialect
