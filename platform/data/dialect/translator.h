#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace data::dialect {

class SchemaCatalog;

inline constexpr qsizetype kTranslationCacheEntries = 1024;

struct ERP_DIALECT_EXPORT Statement {
    QString sql;             // SQLite SQL, parameters written as ?1, ?2, ... (PostgreSQL: $1, $2, ...)
    QStringList parameters;  // for ?k, the parameter's name as written without the colon ("empresa", "1")
};

// One Oracle text (one statement, or a PL/SQL anonymous block) → the statements to run in order
// on the database `catalog` describes, in the catalog's target engine (on SQLite, a connection
// prepared by prepareConnection, whose catalog it returned): the catalog decides typed
// conversions. Several statements make one Oracle statement: the caller runs them all or none
// (data::Query does so inside a savepoint). Results are cached by the catalog (each connection's
// own), per text, the kTranslationCacheEntries most recently used.
// Throws data::DatabaseError when the text cannot be run: a second statement after ';', a
// construct it does not translate faithfully (named in the message), a missing operand or table.
ERP_DIALECT_EXPORT QList<Statement> translate(const QString& oracleSql,
                                             const std::shared_ptr<SchemaCatalog>& catalog);

// A routine's stored body: statements separated by ';' (as the body of a PL/SQL procedure), run
// in order inside the statement that calls the routine.
QList<Statement> translateRoutineBody(const QString& body, const std::shared_ptr<SchemaCatalog>& catalog);

// Parameter names (":name", ":1") in order of first appearance, outside literals and comments;
// one value per name wherever it occurs (names match without regard to case).
ERP_DIALECT_EXPORT QStringList parameterNames(const QString& oracleSql);

} // namespace data::dialect
