#include "platform/data/dialect/routine_registry.h"

#include "platform/data/database_error.h"
#include "platform/data/dialect/schema_names.h"
#include "platform/data/dialect/translator.h"

#include <sqlite3.h>

#include <QString>

namespace data::dialect {
namespace {

struct Routine {
    QString name;
    bool function = true;
    QString body;
};

// Nested calls stay bounded (a routine that calls itself forever fails instead of crashing).
thread_local int callDepth = 0;
constexpr int kMaxDepth = 50;

void fail(sqlite3_context* ctx, const QString& message)
{
    const QByteArray utf8 = message.toUtf8();
    sqlite3_result_error(ctx, utf8.constData(), int(utf8.size()));
}

// Runs one translated statement; hands its first row's first value to `first` when wanted.
bool runStatement(sqlite3_context* ctx, const Statement& s, int argc, sqlite3_value** argv, bool wantResult)
{
    sqlite3* db = sqlite3_context_db_handle(ctx);
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = s.sql.toUtf8();
    if (sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        fail(ctx, QString::fromUtf8(sqlite3_errmsg(db)));
        sqlite3_finalize(st);
        return false;
    }
    for (int k = 0; k < s.parameters.size(); ++k) {
        bool ok = false;
        const int index = s.parameters[k].toInt(&ok);
        if (!ok || index < 1 || index > argc) {
            sqlite3_finalize(st);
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
        sqlite3_finalize(st);
        return false;
    }
    sqlite3_finalize(st);
    if (wantResult && !resultSet) sqlite3_result_null(ctx);
    return true;
}

void call(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    const auto* routine = static_cast<const Routine*>(sqlite3_user_data(ctx));
    if (callDepth >= kMaxDepth)
        return fail(ctx, QStringLiteral("ORA-00036: maximum number of recursive SQL levels (%1) exceeded").arg(kMaxDepth));
    ++callDepth;
    struct Leave { ~Leave() { --callDepth; } } leave;
    QList<Statement> statements;
    try {
        statements = translateRoutineBody(routine->body, sqlite3_context_db_handle(ctx));
    } catch (const DatabaseError& e) {
        return fail(ctx, e.message());
    }
    for (int k = 0; k < statements.size(); ++k)
        if (!runStatement(ctx, statements[k], argc, argv, routine->function && k == 0)) return;
    if (!routine->function) sqlite3_result_null(ctx);
}

void destroy(void* p) { delete static_cast<Routine*>(p); }

QString columnText(sqlite3_stmt* st, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p) : QString();
}

} // namespace

int RoutineRegistry::registerAll(sqlite3* db)
{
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
                                    columnText(st, 3)};
        const int args = sqlite3_column_type(st, 2) == SQLITE_NULL ? -1 : sqlite3_column_int(st, 2);
        const QByteArray name = SchemaNames::map(routine->name).toUtf8();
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

} // namespace data::dialect
