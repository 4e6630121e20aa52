#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace data::dialect {

struct Statement {
    QString sql;             // SQLite SQL; parameters written as ?1, ?2, ...
    QStringList parameters;  // for ?k, the parameter's name as written without the colon ("empresa", "1")
};

// One Oracle text (a statement or a PL/SQL anonymous block) → the SQLite statements to run in
// order. Results are cached per text. Throws data::DatabaseError when it cannot be run.
QList<Statement> translate(const QString& oracleSql);

// Parameter names (":name", ":1") in order of first appearance, outside literals and comments;
// one value per name wherever it occurs (names match without regard to case).
QStringList parameterNames(const QString& oracleSql);

} // namespace data::dialect
