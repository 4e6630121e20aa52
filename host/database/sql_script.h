#pragma once

#include "host/database/host_database_export.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace hostdb {

// A routine of the database as its script declares it.
struct ERP_HOSTDB_EXPORT RoutineDefinition {
    QString name;   // upper case, as SYS_ROUTINE keeps it
    QString kind;   // "FUNCTION" or "PROCEDURE"
    int argCount = 0;
    QString body;
};

// The SQL scripts embedded in the library: splitting a script into statements and reading
// the routine file.
class ERP_HOSTDB_EXPORT SqlScript {
public:
    // The text of an embedded script (":/hostdb/sql/schema.sql"); raises std::runtime_error
    // when it is missing.
    static QString resource(const QString& path);

    // The statements of a script, split at semicolons outside string literals, quoted
    // identifiers and comments; pieces holding nothing but blanks and comments are dropped.
    static QStringList statements(const QString& script);

    // Routines of a routine script: each begins with "-- ROUTINE <name> <kind> <argument count>"
    // and ends with a line holding only "/". Raises std::runtime_error on a malformed header or
    // a routine without its end line.
    static QList<RoutineDefinition> routines(const QString& script);
};

} // namespace hostdb
