#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QString>

namespace data::dialect {

// What a connection runs for each row of SYS_TEMP_TABLE, the dialect's record of the temporary
// tables every connection re-creates for itself. A row is run only when it is exactly one
// "CREATE TEMP TABLE IF NOT EXISTS name (columns)" as the translator writes it: a second
// statement, a query (AS SELECT), a function other than the dialect's own or anything after the
// columns is refused, so that a row the translator did not write never runs at connect.
class ERP_DIALECT_EXPORT TemporaryTableDefinition {
public:
    static bool isValid(const QString& ddl);
    // The line a connection reports for a row it skipped (the table's name, never its text).
    static QString skippedMessage(const QString& name);
};

} // namespace data::dialect
