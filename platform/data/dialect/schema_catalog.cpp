/*
 * Keeps the tables, columns and routines of one database in memory, and parses declared Oracle
 * types into kind, precision, scale and length. load reads the names and declarations from SQLite
 * and feeds them through setTable and addRoutine, the same entries that later schema changes use.
 * Names are turned to upper case on the way in and on lookup, so lookups ignore case. A change
 * that alters the content raises the generation, by which RoutineRegistry notices that a prepared
 * body is out of date. One mutex guards the tables, the routines and the generation together.
 */
#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/sql_quote.h"
#include "platform/data/dialect/translation_cache.h"

#include "platform/error/database_error.h"

#include <sqlite3.h>

#include <atomic>

namespace data::dialect {
namespace {

// A NULL value gives a null string, as QString::fromUtf8 is not called for it.
QString text(sqlite3_stmt* st, int col)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? QString::fromUtf8(p) : QString();
}

// Runs a query and hands each row to `row`; a schema that cannot be read is an error, as the
// translations made from it would be wrong.
template <typename F>
void eachRow(sqlite3* db, const QString& sql, F row)
{
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) row(st);
    // Finalized before the check so that the throw leaves no statement open; after a failed
    // prepare the pointer is null, which SQLite accepts. rc still holds the result of the prepare
    // or the last step.
    sqlite3_finalize(st);
    if (rc != SQLITE_OK && rc != SQLITE_DONE)
        throw DatabaseError(QStringLiteral("Cannot read the database schema: %1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

// Atomic, so that catalogs created on different threads at once still get different ids.
std::atomic<quint64> nextId{1};

bool isSpace(QChar c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isWordChar(QChar c)
{
    return isDigit(c) || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}

// A sized declaration, "NAME ( size [, scale] )" with size a number or '*' and scale a number
// that may be negative; read by hand, as every column of every table at connect goes through it.
struct SizedType {
    bool matched = false;
    QString base, size, scale;
};

// Reads the whole text or nothing: NUMBER(15,2) gives NUMBER, 15 and 2, while DOUBLE PRECISION has
// no parenthesis after its first word and comes back unmatched. Each look at t[i] is guarded by i
// < n or i == n, as the text may end anywhere.
SizedType sizedType(const QString& t)
{
    const qsizetype n = t.size();
    qsizetype i = 0;
    auto skipSpaces = [&] { while (i < n && isSpace(t[i])) ++i; };
    // Takes the longest run of accepted characters from i on and moves i behind it; an empty
    // result means that none was there.
    auto word = [&](auto accept) {
        const qsizetype from = i;
        while (i < n && accept(t[i])) ++i;
        return t.mid(from, i - from);
    };
    SizedType sized;
    skipSpaces();
    sized.base = word(isWordChar);
    if (sized.base.isEmpty()) return {};
    skipSpaces();
    if (i == n || t[i] != u'(') return {};
    ++i;
    skipSpaces();
    if (i < n && t[i] == u'*') {
        sized.size = QStringLiteral("*");
        ++i;
    } else {
        sized.size = word(isDigit);
        if (sized.size.isEmpty()) return {};
    }
    skipSpaces();
    if (i < n && t[i] == u',') {
        ++i;
        skipSpaces();
        // The start is noted before the sign, so the scale keeps it: NUMBER(5,-2) gives "-2". The
        // run of digits is read only to move on and to refuse a sign or comma without a number.
        const qsizetype from = i;
        if (i < n && t[i] == u'-') ++i;
        if (word(isDigit).isEmpty()) return {};
        sized.scale = t.mid(from, i - from);
        skipSpaces();
    }
    if (i == n || t[i] != u')') return {};
    ++i;
    skipSpaces();
    if (i != n) return {};
    sized.matched = true;
    return sized;
}

// The order of the columns counts too, and a scale that was not declared differs from a scale of
// 0.
bool sameColumns(const std::vector<SchemaCatalog::Column>& a, const std::vector<SchemaCatalog::Column>& b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name != b[i].name || a[i].type != b[i].type || a[i].precision != b[i].precision || a[i].scale != b[i].scale
            || a[i].length != b[i].length)
            return false;
    return true;
}

} // namespace

SchemaCatalog::SchemaCatalog(Target target)
    : id_(nextId++), target_(target), translations_(std::make_unique<TranslationCache>())
{
}

// Defined here, where TranslationCache is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
SchemaCatalog::~SchemaCatalog() = default;

std::shared_ptr<SchemaCatalog> SchemaCatalog::create(Target target)
{
    // make_shared cannot reach the private constructor, hence the plain new.
    return std::shared_ptr<SchemaCatalog>(new SchemaCatalog(target));
}

// Goes by the start of the declaration or by a word within it, so sizes do not matter:
// VARCHAR2(30) and NVARCHAR2(30) are Text through CHAR, NUMBER(15,2) is Number. An empty
// declaration gives Unknown.
SchemaCatalog::Type SchemaCatalog::typeOfDeclaration(const QString& declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    if (t.isEmpty()) return Type::Unknown;
    if (t.startsWith(QLatin1String("DATE")) || t.startsWith(QLatin1String("TIMESTAMP"))) return Type::Date;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Type::Text;
    if (t.contains(QLatin1String("BLOB")) || t.startsWith(QLatin1String("RAW")) || t.startsWith(QLatin1String("LONG RAW")))
        return Type::Blob;
    static const char* const numeric[] = {"NUMBER", "NUMERIC", "INT", "DECIMAL", "FLOAT", "REAL", "DOUBLE", "SMALLINT"};
    for (const char* n : numeric)
        if (t.startsWith(QLatin1String(n))) return Type::Number;
    return Type::Unknown;
}

SchemaCatalog::Column SchemaCatalog::columnOfDeclaration(const QString& name, const QString& declaredType)
{
    Column c{name.toUpper(), typeOfDeclaration(declaredType)};
    const QString t = declaredType.trimmed().toUpper();
    const SizedType sized = sizedType(t);
    // An unmatched declaration is compared as a whole, which is how a plain INTEGER gets its
    // precision of 38 and scale of 0.
    const QString base = sized.matched ? sized.base : t;
    if (c.type == Type::Number) {
        if (base == "INTEGER" || base == "INT" || base == "SMALLINT") {
            c.precision = 38;
            c.scale = 0;
        } else if (sized.matched && (base == "NUMBER" || base == "NUMERIC" || base == "DECIMAL")) {
            // NUMBER(15,2) gives 15 and 2, NUMBER(5) gives 5 and 0, and NUMBER(*,2) gives 38 and
            // 2. A plain NUMBER does not come here and keeps precision 0 and no scale, which marks
            // a floating number.
            c.precision = sized.size == "*" ? 38 : sized.size.toInt();
            c.scale = sized.scale.isEmpty() ? 0 : sized.scale.toInt();
        }
    } else if (c.type == Type::Text && sized.matched && sized.scale.isEmpty() && base.contains(QLatin1String("CHAR"))) {
        c.length = sized.size.toInt();
    }
    return c;
}

void SchemaCatalog::load(sqlite3* db)
{
    QStringList tables;
    for (const char* schema : {"main", "temp"})
        eachRow(db, QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type IN ('table','view')").arg(QLatin1String(schema)),
                [&](sqlite3_stmt* st) { tables << text(st, 0); });
    // The names are collected first and the columns read afterwards. A name found in both main and
    // temp is read twice; the second setTable sees equal columns and changes nothing.
    for (const QString& table : tables) {
        std::vector<Column> cols;
        eachRow(db, QStringLiteral("PRAGMA table_info(%1)").arg(quoteName(table)), [&](sqlite3_stmt* st) {
            cols.push_back(columnOfDeclaration(text(st, 1), text(st, 2)));
        });
        setTable(table, cols);
    }
    // Without this check the query below would fail on a database that has no SYS_ROUTINE, and
    // eachRow would throw.
    if (!tables.contains(QStringLiteral("SYS_ROUTINE"), Qt::CaseInsensitive)) return;
    eachRow(db, QStringLiteral("SELECT NAME FROM SYS_ROUTINE"), [&](sqlite3_stmt* st) {
        addRoutine(text(st, 0).toUpper().replace(u'.', QStringLiteral("__")));
    });
}

void SchemaCatalog::setTable(const QString& table, const std::vector<Column>& columns)
{
    std::lock_guard lock(mutex_);
    const QString key = table.toUpper();
    auto it = tables_.find(key);
    // Setting a table to what it already is leaves the generation alone, so prepared routine
    // bodies stay usable when the same schema is read again.
    if (it != tables_.end() && sameColumns(*it, columns)) return;
    tables_.insert(key, columns);
    touch();
}

// The column's name must already be in upper case, as columnOfDeclaration makes it, because the
// lookups compare it with an upper-case name. A table not known yet gets an entry with this one
// column.
void SchemaCatalog::addColumn(const QString& table, const Column& column)
{
    std::lock_guard lock(mutex_);
    tables_[table.toUpper()].push_back(column);
    touch();
}

void SchemaCatalog::dropTable(const QString& table)
{
    std::lock_guard lock(mutex_);
    if (tables_.remove(table.toUpper()) > 0) touch();
}

void SchemaCatalog::addRoutine(const QString& mappedName)
{
    std::lock_guard lock(mutex_);
    const QString key = mappedName.toUpper();
    // Only the names matter; the map's value is always true. A known name does not raise the
    // generation.
    if (routines_.contains(key)) return;
    routines_.insert(key, true);
    touch();
}

bool SchemaCatalog::hasTable(const QString& table) const
{
    std::lock_guard lock(mutex_);
    return tables_.contains(table.toUpper());
}

bool SchemaCatalog::hasRoutine(const QString& mappedName) const
{
    std::lock_guard lock(mutex_);
    return routines_.contains(mappedName.toUpper());
}

// Gives a copy, which stays valid after the lock is released; an unknown table gives an empty
// list.
std::vector<SchemaCatalog::Column> SchemaCatalog::columns(const QString& table) const
{
    std::lock_guard lock(mutex_);
    return tables_.value(table.toUpper());
}

// Unknown can mean a missing table, a missing column or a declaration of no known kind; column()
// tells the missing ones apart by returning nullopt.
SchemaCatalog::Type SchemaCatalog::columnType(const QString& table, const QString& column) const
{
    std::lock_guard lock(mutex_);
    auto it = tables_.find(table.toUpper());
    if (it == tables_.end()) return Type::Unknown;
    const QString c = column.toUpper();
    for (const Column& col : *it)
        if (col.name == c) return col.type;
    return Type::Unknown;
}

std::optional<SchemaCatalog::Column> SchemaCatalog::column(const QString& table, const QString& column) const
{
    std::lock_guard lock(mutex_);
    auto it = tables_.find(table.toUpper());
    if (it == tables_.end()) return std::nullopt;
    const QString c = column.toUpper();
    for (const Column& col : *it)
        if (col.name == c) return col;
    return std::nullopt;
}

quint64 SchemaCatalog::generation() const
{
    std::lock_guard lock(mutex_);
    return generation_;
}

// Takes no lock itself: the methods that call it already hold mutex_, so the change and its new
// generation become visible together.
void SchemaCatalog::touch()
{
    ++generation_;
}

} // namespace data::dialect
