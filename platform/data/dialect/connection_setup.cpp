#include "platform/data/dialect/connection_setup.h"

#include "platform/error/database_error.h"
#include "platform/data/dialect/oracle_functions.h"
#include "platform/data/dialect/routine_registry.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/temporary_table_definition.h"

#include <sqlite3.h>

#include <QDebug>
#include <QList>

namespace data::dialect {
namespace {

constexpr int kMaxValueBytes = 64 * 1024 * 1024;

void exec(sqlite3* db, const QString& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = error ? QString::fromUtf8(error) : QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_free(error);
        throw DatabaseError(message);
    }
}

// The session table, the NLS triggers that keep the functions' settings in step with it, and DUAL.
const char* const kSessionSetup = R"(
CREATE TEMP TABLE IF NOT EXISTS SESSION_STATE(NAME TEXT PRIMARY KEY, VALUE);
CREATE TEMP TRIGGER IF NOT EXISTS SESSION_STATE_INSERT AFTER INSERT ON SESSION_STATE
  BEGIN SELECT ORA_SESSION_SET(NEW.NAME, NEW.VALUE); END;
CREATE TEMP TRIGGER IF NOT EXISTS SESSION_STATE_UPDATE AFTER UPDATE ON SESSION_STATE
  BEGIN SELECT ORA_SESSION_SET(OLD.NAME, NULL); SELECT ORA_SESSION_SET(NEW.NAME, NEW.VALUE); END;
CREATE TEMP TRIGGER IF NOT EXISTS SESSION_STATE_DELETE AFTER DELETE ON SESSION_STATE
  BEGIN SELECT ORA_SESSION_SET(OLD.NAME, NULL); END;
CREATE TEMP VIEW IF NOT EXISTS DUAL AS SELECT 'X' AS DUMMY;
)";

struct KeptTable {
    QString name;
    QString ddl;
};

QList<KeptTable> temporaryTables(sqlite3* db)
{
    QList<KeptTable> kept;
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'SYS_TEMP_TABLE'", -1, &st, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(st);
    sqlite3_finalize(st);
    st = nullptr;
    if (rc == SQLITE_DONE) return kept;  // none kept in this file
    if (rc == SQLITE_ROW) rc = sqlite3_prepare_v2(db, "SELECT NAME, DDL FROM SYS_TEMP_TABLE ORDER BY rowid", -1, &st, nullptr);
    const auto text = [&](int column) { return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column))); };
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) kept.append({text(0), text(1)});
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) throw DatabaseError(QStringLiteral("Cannot read the temporary tables: %1").arg(message));
    return kept;
}

// Exactly the one CREATE the row holds, checked first; a row that is anything else, or that the
// engine refuses, is reported and skipped: one bad row must not break every connection.
void createTemporaryTable(sqlite3* db, const KeptTable& table)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray ddl = table.ddl.toUtf8();
    const char* tail = nullptr;
    bool created = TemporaryTableDefinition::isValid(table.ddl)
        && sqlite3_prepare_v2(db, ddl.constData(), int(ddl.size()), &st, &tail) == SQLITE_OK && st
        && QByteArray(tail).trimmed().isEmpty();
    created = created && sqlite3_step(st) == SQLITE_DONE;
    sqlite3_finalize(st);
    if (!created) qWarning().noquote() << TemporaryTableDefinition::skippedMessage(table.name);
}

} // namespace

PreparedConnection::PreparedConnection() = default;
PreparedConnection::PreparedConnection(std::shared_ptr<SchemaCatalog> catalog, std::unique_ptr<RoutineRegistry> routines)
    : catalog(std::move(catalog)), routines(std::move(routines))
{
}
PreparedConnection::PreparedConnection(PreparedConnection&&) noexcept = default;
PreparedConnection& PreparedConnection::operator=(PreparedConnection&&) noexcept = default;
PreparedConnection::~PreparedConnection() = default;

PreparedConnection prepareConnection(sqlite3* db, const ConnectionSettings& settings, std::shared_ptr<SchemaCatalog> catalog)
{
    if (!db) throw DatabaseError(QStringLiteral("No database connection"), error::Kind::InvalidState);
    // Double quotes always name columns, as in Oracle (never a string literal by fallback).
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    exec(db, QStringLiteral("PRAGMA case_sensitive_like = ON"));
    // No single value may grow past this, whatever function builds it (text results of the
    // dialect's own functions stop far earlier, at Oracle's 32,767 bytes).
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    OracleFunctions::registerAll(db, new SessionContext{settings.userName, {}, {}});
    exec(db, QString::fromUtf8(kSessionSetup));
    for (const KeptTable& table : temporaryTables(db)) createTemporaryTable(db, table);
    if (!catalog) catalog = SchemaCatalog::create(Target::Sqlite);
    auto routines = std::make_unique<RoutineRegistry>(db, catalog);
    routines->registerAll();
    catalog->load(db);
    return {std::move(catalog), std::move(routines)};
}

} // namespace data::dialect
