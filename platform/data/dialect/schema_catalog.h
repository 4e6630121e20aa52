#pragma once

#include "platform/data/dialect/dialect_export.h"

#include "platform/data/dialect/target.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

struct sqlite3;

namespace data::dialect {

class TranslationCache;

// What the translator knows of the tables' column types and of the database's routines.
//
// Typed conversions (text to NUMBER or DATE by the session's national-language settings on
// insert, update and comparison) are decided when a statement is translated, from the declared
// Oracle types. Those types are kept verbatim in the SQLite schema (a column declared
// NUMBER(15,2) reads back as NUMBER(15,2) from PRAGMA table_info), so the catalog is filled
// from the database file when a connection is prepared and from the DDL that goes through the
// translator. Each connection has its own catalog, which its driver owns and reads again when
// the schema changed under it; every change bumps the generation, so a cached translation (kept
// by the catalog, TranslationCache) never outlives the schema it was made for.
class ERP_DIALECT_EXPORT SchemaCatalog {
public:
    enum class Type { Unknown, Number, Date, Text, Blob };
    struct Column {
        QString name;  // upper case
        Type type = Type::Unknown;
        // As declared: NUMBER(precision, scale) (0: no precision; no scale: a floating number),
        // VARCHAR2(length) in characters (0: no limit).
        int precision = 0;
        std::optional<int> scale;
        int length = 0;
    };

    static Type typeOfDeclaration(const QString& declaredType);
    // The column a declaration makes, with its precision, scale or length.
    static Column columnOfDeclaration(const QString& name, const QString& declaredType);

    // A catalog of its own for a connection, filled by its owner (its driver, or
    // prepareConnection from the database file).
    static std::shared_ptr<SchemaCatalog> create(Target target);
    // The engine the catalog's database runs on, which the translation is for.
    Target target() const { return target_; }

    // Identifies the catalog among all of the process (never reused).
    quint64 id() const { return id_; }

    // Tables and routines of a database file (SQLite names; SYS_ROUTINE names mapped).
    void load(sqlite3* db);
    void setTable(const QString& table, const std::vector<Column>& columns);
    void addColumn(const QString& table, const Column& column);
    void dropTable(const QString& table);
    void addRoutine(const QString& mappedName);

    bool hasTable(const QString& table) const;
    bool hasRoutine(const QString& mappedName) const;
    std::vector<Column> columns(const QString& table) const;
    Type columnType(const QString& table, const QString& column) const;
    std::optional<Column> column(const QString& table, const QString& column) const;
    quint64 generation() const;
    // The translations made for this catalog's database.
    TranslationCache& translations() const { return *translations_; }

    ~SchemaCatalog();
    SchemaCatalog(const SchemaCatalog&) = delete;
    SchemaCatalog& operator=(const SchemaCatalog&) = delete;

private:
    void touch();

    explicit SchemaCatalog(Target target = Target::Sqlite);

    const quint64 id_;
    const Target target_;
    mutable std::recursive_mutex mutex_;
    QHash<QString, std::vector<Column>> tables_;
    QHash<QString, bool> routines_;
    quint64 generation_ = 0;
    std::unique_ptr<TranslationCache> translations_;
};

} // namespace data::dialect
