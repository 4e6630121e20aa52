#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QString>

#include <memory>

struct sqlite3;

namespace data::dialect {

class RoutineRegistry;
class SchemaCatalog;

struct ERP_DIALECT_EXPORT ConnectionSettings {
    QString userName;
};

// What a connection prepared for the dialect keeps while it is open: the catalog its statements
// are translated for, and its routines, whose statements are released (routines->releaseStatements()
// or its destruction) before the connection closes.
struct ERP_DIALECT_EXPORT PreparedConnection {
    std::shared_ptr<SchemaCatalog> catalog;
    std::unique_ptr<RoutineRegistry> routines;

    PreparedConnection();
    PreparedConnection(std::shared_ptr<SchemaCatalog> catalog, std::unique_ptr<RoutineRegistry> routines);
    PreparedConnection(PreparedConnection&&) noexcept;
    PreparedConnection& operator=(PreparedConnection&&) noexcept;
    ~PreparedConnection();
};

// Runs on every freshly opened SQLite connection: registers the functions (NVL, DECODE, ...),
// the database's own routines read from the database file, per-connection temporary tables and
// session state. Routines belong to the database file, not to C++ code. Works on a brand-new
// file too. `catalog`, when given, becomes the connection's catalog (its driver's), filled from
// the file; else the connection gets one of its own. Returns the catalog and the routines, which
// the caller keeps while the connection is open. Throws data::DatabaseError when the connection
// cannot be prepared.
ERP_DIALECT_EXPORT PreparedConnection prepareConnection(sqlite3* db, const ConnectionSettings& settings,
                                                        std::shared_ptr<SchemaCatalog> catalog = {});

} // namespace data::dialect
