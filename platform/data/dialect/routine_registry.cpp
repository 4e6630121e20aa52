#include "platform/data/dialect/routine_registry.h"

#include "platform/error/database_error.h"
#include "platform/data/dialect/schema_names.h"
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/translator.h"

#include <sqlite3.h>

#include <QString>

#include <mutex>
#include <vector>

namespace data::dialect {

namespace {
struct Routine;
}

// What the routines of one connection share: its catalog, and the routines registered, so that
// their statements can be finalized before the connection closes. Each routine holds it, so it
// outlives the registry when the connection closes after it.
struct RoutineRegistry::Connection {
    sqlite3* db = nullptr;
    std::shared_ptr<SchemaCatalog> catalog;
    std::mutex mutex;
    std::vector<Routine*> routines;
};

namespace {

// One statement of a routine's body, prepared on the routine's connection.
struct PreparedStatement {
    sqlite3_stmt* statement = nullptr;
    QStringList parameters;
};

struct Routine {
    QString name;
    bool function = true;
    QString body;
    std::shared_ptr<RoutineRegistry::Connection> connection;
    // The body translated and prepared on the first call and kept for the next ones (a routine in
    // a query's select list is called once per row), for the catalog generation it was
    // translated against. Taken while a call runs: a call from inside it prepares its own.
    std::vector<PreparedStatement> prepared;
    quint64 generation = 0;
    bool ready = false;
    bool running = false;

    void finalize()
    {
        for (PreparedStatement& p : prepared)
            sqlite3_finalize(p.statement);
        prepared.clear();
        ready = false;
    }
};

// Nested calls stay bounded (a routine that calls itself forever fails instead of crashing).
thread_local int callDepth = 0;
constexpr int kMaxDepth = 50;

void fail(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// Binds the arguments to a prepared statement, steps it to the end and resets it; hands its first
// row's first value to the call's result when wanted.
bool runPrepared(sqlite3_context* ctx, const PreparedStatement& s, int argc, sqlite3_value** argv, bool wantResult)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = s.statement;
    struct Reset {
        sqlite3_stmt* st;
        ~Reset()
        {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
        }
    } reset{st};
    for (int k = 0; k < s.parameters.size(); ++k) {
        bool ok = false;
        const int index = s.parameters[k].toInt(&ok);
        if (!ok || index < 1 || index > argc) {
            fail(ctx, QStringLiteral("ORA-06553: PLS-306: wrong number or types of arguments in call"));
            return false;
        }
        sqlite3_bind_value(st, k + 1, argv[index - 1]);
    }
    bool resultSet = false;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (wantResult && !resultSet) {
            sqlite3_result_value(ctx, sqlite3_column_value(st, 0));
            resultSet = true;
        }
    }
    if (rc != SQLITE_DONE) {
        fail(ctx, QString::fromUtf8(sqlite3_errmsg(db)));
        return false;
    }
    if (wantResult && !resultSet) sqlite3_result_null(ctx);
    return true;
}

// The body translated for the connection's catalog and prepared; false (the call failed) when it
// cannot be.
bool prepareBody(sqlite3_context* ctx, const Routine& routine, std::vector<PreparedStatement>& out)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    QList<Statement> statements;
    try {
        statements = translateRoutineBody(routine.body, routine.connection->catalog);
    } catch (const DatabaseError& e) {
        fail(ctx, e.message());
        return false;
    }
    for (const Statement& s : statements) {
        const QByteArray sql = s.sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
            fail(ctx, QString::fromUtf8(sqlite3_errmsg(db)));
            sqlite3_finalize(st);
            return false;
        }
        out.push_back({st, s.parameters});
    }
    return true;
}

bool runAll(sqlite3_context* ctx, const Routine& routine, const std::vector<PreparedStatement>& statements, int argc,
            sqlite3_value** argv)
{
    for (size_t k = 0; k < statements.size(); ++k)
        if (!runPrepared(ctx, statements[k], argc, argv, routine.function && k == 0)) return false;
    return true;
}

// A call from inside a running call of the same routine: statements of its own, freed after it.
void callNested(sqlite3_context* ctx, const Routine& routine, int argc, sqlite3_value** argv)
{
    std::vector<PreparedStatement> statements;
    const bool ok = prepareBody(ctx, routine, statements) && runAll(ctx, routine, statements, argc, argv);
    for (PreparedStatement& p : statements)
        sqlite3_finalize(p.statement);
    if (ok && !routine.function) sqlite3_result_null(ctx);
}

void call(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    auto* routine = static_cast<Routine*>(sqlite3_user_data(ctx));
    if (callDepth >= kMaxDepth)
        return fail(ctx, QStringLiteral("ORA-00036: maximum number of recursive SQL levels (%1) exceeded").arg(kMaxDepth));
    ++callDepth;
    struct Leave { ~Leave() { --callDepth; } } leave;
    if (routine->running)
        return callNested(ctx, *routine, argc, argv);
    routine->running = true;
    struct Done {
        Routine* r;
        ~Done() { r->running = false; }
    } done{routine};
    // A change of the schema may change the translation: the body is translated again then.
    const quint64 generation = routine->connection->catalog->generation();
    if (routine->ready && routine->generation != generation)
        routine->finalize();
    if (!routine->ready) {
        if (!prepareBody(ctx, *routine, routine->prepared)) {
            routine->finalize();
            return;
        }
        routine->ready = true;
        routine->generation = generation;
    }
    if (runAll(ctx, *routine, routine->prepared, argc, argv) && !routine->function) sqlite3_result_null(ctx);
}

void destroy(void* p)
{
    auto* routine = static_cast<Routine*>(p);
    {
        RoutineRegistry::Connection& connection = *routine->connection;
        std::lock_guard lock(connection.mutex);
        std::erase(connection.routines, routine);
    }
    routine->finalize();
    delete routine;
}

QString columnText(sqlite3_stmt* st, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p) : QString();
}

} // namespace

RoutineRegistry::RoutineRegistry(sqlite3* db, std::shared_ptr<SchemaCatalog> catalog)
    : connection_(std::make_shared<Connection>())
{
    connection_->db = db;
    connection_->catalog = std::move(catalog);
}

RoutineRegistry::~RoutineRegistry() { releaseStatements(); }

int RoutineRegistry::registerAll()
{
    sqlite3* db = connection_->db;
    sqlite3_stmt* st = nullptr;
    auto failed = [&](const QString& what) {
        const QString message = what + QStringLiteral(": ") + QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_finalize(st);
        return DatabaseError(message);
    };
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'SYS_ROUTINE' COLLATE NOCASE",
                           -1, &st, nullptr) != SQLITE_OK)
        throw failed(QStringLiteral("Cannot read the database schema"));
    const int present = sqlite3_step(st);
    sqlite3_finalize(st);
    st = nullptr;
    if (present == SQLITE_DONE) return 0;  // a brand-new file: no routines yet
    if (present != SQLITE_ROW) throw failed(QStringLiteral("Cannot read the database schema"));
    if (sqlite3_prepare_v2(db, "SELECT NAME, KIND, ARG_COUNT, BODY FROM SYS_ROUTINE", -1, &st, nullptr) != SQLITE_OK)
        throw failed(QStringLiteral("Cannot read the routines"));
    int count = 0;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        auto* routine = new Routine{columnText(st, 0).trimmed().toUpper(),
                                    columnText(st, 1).trimmed().toUpper() != QLatin1String("PROCEDURE"),
                                    columnText(st, 3), connection_, {}, 0, false, false};
        const int args = sqlite3_column_type(st, 2) == SQLITE_NULL ? -1 : sqlite3_column_int(st, 2);
        const QByteArray name = SchemaNames::map(routine->name).toUtf8();
        {
            std::lock_guard lock(connection_->mutex);
            connection_->routines.push_back(routine);
        }
        // On failure SQLite has already destroyed the routine.
        if (sqlite3_create_function_v2(db, name.constData(), args, SQLITE_UTF8, routine, call, nullptr, nullptr,
                                       destroy) != SQLITE_OK)
            throw failed(QStringLiteral("Cannot register the routine %1").arg(QString::fromUtf8(name)));
        ++count;
    }
    if (rc != SQLITE_DONE) throw failed(QStringLiteral("Cannot read the routines"));
    sqlite3_finalize(st);
    return count;
}

void RoutineRegistry::releaseStatements()
{
    std::lock_guard lock(connection_->mutex);
    for (Routine* routine : connection_->routines)
        routine->finalize();
}

} // namespace data::dialect
