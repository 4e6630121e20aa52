// Fuzz target: one mutated Oracle text is translated and run on a fresh copy of a small database,
// and translated for PostgreSQL against a catalog of the same tables (nothing runs there: no
// server). A refusal (DatabaseError, an engine error) is a fine answer; a crash, a sanitizer
// report or a statement running past its time is a finding. The engine's own work is cut after half a second
// (a recursive query may legitimately run forever), so a timeout points at the dialect.
#include "platform/error/database_error.h"
#include "platform/data/dialect/connection_setup.h"
#include "platform/data/dialect/own_tables_scope.h"
#include "platform/data/dialect/routine_registry.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/schema_names.h"
#include "platform/data/dialect/translator.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace {

void exec(sqlite3* db, const std::shared_ptr<data::dialect::SchemaCatalog>& catalog, const char* oracle)
{
    for (const auto& s : data::dialect::translate(QString::fromUtf8(oracle), catalog))
        if (sqlite3_exec(db, s.sql.toUtf8().constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            throw std::runtime_error(sqlite3_errmsg(db));
}

// The database every input starts from: typed tables with rows, routines and a role.
QByteArray makeTemplate()
{
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    data::dialect::PreparedConnection prepared = data::dialect::prepareConnection(db, {QStringLiteral("fuzz")});
    const data::dialect::OwnTablesScope ownTables;  // the routines and the role, as the builder writes them
    const char* const setup[] = {
        "CREATE TABLE SYS_ROUTINE(NAME TEXT PRIMARY KEY, KIND TEXT, ARG_COUNT INTEGER, BODY TEXT)",
        "CREATE TABLE SYS_ROLE(NAME TEXT PRIMARY KEY, PASSWORD_HASH TEXT)",
        "INSERT INTO SYS_ROLE VALUES ('ORVEL_USER', NULL)",
        "INSERT INTO SYS_ROUTINE VALUES ('ORVEL.PKG_ORVEL.SET_EMPRESA', 'PROCEDURE', 1, "
        "'DELETE temp.SESSION_STATE WHERE NAME = ''EMPRESA''; INSERT INTO temp.SESSION_STATE (NAME, VALUE) VALUES (''EMPRESA'', :1)')",
        "INSERT INTO SYS_ROUTINE VALUES ('ORVEL.PKG_ORVEL.GET_EMPRESA', 'FUNCTION', 0, "
        "'SELECT VALUE FROM temp.SESSION_STATE WHERE NAME = ''EMPRESA''')",
        "INSERT INTO SYS_ROUTINE VALUES ('ORVEL.LACO', 'FUNCTION', 0, 'SELECT ORVEL.LACO FROM DUAL')",
        "CREATE TABLE ORVEL_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO NUMBER(10) PRIMARY KEY, CODIGO_EMPRESA NUMBER(4), "
        "DATA DATE, DATA_SAIDA DATE, PESO NUMBER(15,3), OBSERVACOES VARCHAR2(200))",
        "CREATE TABLE ORVEL_FIS.EMPRESA (CODIGO_EMPRESA NUMBER(4) PRIMARY KEY, RAZAO_SOCIAL VARCHAR2(60))",
        "CREATE GLOBAL TEMPORARY TABLE ORVEL.CLAUSULA_IN (CHAVE NUMBER, NUMERO NUMBER) ON COMMIT PRESERVE ROWS",
        "INSERT INTO ORVEL_FIS.EMPRESA VALUES (1, 'ORVEL ALIMENTOS')",
        "INSERT INTO ORVEL_VEN.ROMANEIO VALUES (120, 1, '05/02/2026', '06/02/2026 12:00', 10.5, 'primeiro')",
        "INSERT INTO ORVEL_VEN.ROMANEIO VALUES (121, 1, '20/02/2026', NULL, NULL, 'segundo')",
        "INSERT INTO ORVEL_VEN.ROMANEIO VALUES (122, 2, '01/03/2026', '01/03/2026', 3, NULL)",
    };
    for (const char* s : setup) exec(db, prepared.catalog, s);
    sqlite3_int64 size = 0;
    unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
    QByteArray image(reinterpret_cast<const char*>(bytes), qsizetype(size));
    sqlite3_free(bytes);
    prepared.routines.reset();
    sqlite3_close(db);
    return image;
}

// The tables of the template as a PostgreSQL connection's catalog lists them, with its routines;
// made anew for each input, since translated DDL changes the catalog.
std::shared_ptr<data::dialect::SchemaCatalog> postgresCatalog()
{
    using data::dialect::SchemaCatalog;
    using T = SchemaCatalog::Type;
    auto catalog = SchemaCatalog::create(data::dialect::Target::Postgres);
    catalog->setTable(QStringLiteral("ORVEL_VEN__ROMANEIO"),
                      {{QStringLiteral("SEQUENCIAL_ROMANEIO"), T::Number}, {QStringLiteral("CODIGO_EMPRESA"), T::Number},
                       {QStringLiteral("DATA"), T::Date}, {QStringLiteral("DATA_SAIDA"), T::Date},
                       {QStringLiteral("PESO"), T::Number}, {QStringLiteral("OBSERVACOES"), T::Text}});
    catalog->setTable(QStringLiteral("ORVEL_FIS__EMPRESA"),
                      {{QStringLiteral("CODIGO_EMPRESA"), T::Number}, {QStringLiteral("RAZAO_SOCIAL"), T::Text}});
    catalog->setTable(QStringLiteral("ORVEL__CLAUSULA_IN"),
                      {{QStringLiteral("CHAVE"), T::Number}, {QStringLiteral("NUMERO"), T::Number}});
    for (const char* routine : {"ORVEL.PKG_ORVEL.SET_EMPRESA", "ORVEL.PKG_ORVEL.GET_EMPRESA", "ORVEL.LACO"})
        catalog->addRoutine(data::dialect::SchemaNames::map(QString::fromLatin1(routine)));
    return catalog;
}

using Clock = std::chrono::steady_clock;

int pastDeadline(void* deadline)
{
    return Clock::now() > *static_cast<Clock::time_point*>(deadline) ? 1 : 0;
}

void run(sqlite3* db, const std::shared_ptr<data::dialect::SchemaCatalog>& catalog, const QString& text)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(500);
    sqlite3_progress_handler(db, 1000, pastDeadline, const_cast<Clock::time_point*>(&deadline));
    for (const data::dialect::Statement& s : data::dialect::translate(text, catalog)) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = s.sql.toUtf8();
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) return;
        for (int k = 0; k < s.parameters.size(); ++k) {
            if (k % 3 == 0) sqlite3_bind_int(st, k + 1, 1);
            else if (k % 3 == 1) sqlite3_bind_text(st, k + 1, "05/02/2026", -1, SQLITE_STATIC);
            else sqlite3_bind_null(st, k + 1);
        }
        int rows = 0;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW && ++rows < 1000)
            for (int c = 0; c < sqlite3_column_count(st); ++c) sqlite3_column_text(st, c);
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const QByteArray image = makeTemplate();
    if (size > 8192) return -1;  // longer texts only repeat what shorter ones reach
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(sqlite3_uint64(image.size())));
    std::memcpy(copy, image.constData(), size_t(image.size()));
    sqlite3_deserialize(db, "main", copy, image.size(), image.size(),
                        SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE);
    data::dialect::PreparedConnection prepared;
    try {
        prepared = data::dialect::prepareConnection(db, {QStringLiteral("fuzz")});
        run(db, prepared.catalog, QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const data::DatabaseError&) {
        // refused: the answer we want for most mutations
    }
    // The routines keep their statements prepared: finalized first, or the connection stays open.
    prepared.routines.reset();
    sqlite3_close(db);
    try {
        data::dialect::translate(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)), postgresCatalog());
    } catch (const data::DatabaseError&) {
    }
    return 0;
}
