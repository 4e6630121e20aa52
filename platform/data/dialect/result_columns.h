#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QList>
#include <QString>

namespace data::dialect {

// What a query's select list says of its columns before it runs. Both engines hand over dates as
// text of the stored form ("2024-03-05 00:00:00"), so a column's values alone cannot tell a date
// from text that a function wrote in that form.
class ERP_DIALECT_EXPORT ResultColumns {
public:
    // Per column of the query's select list (in order): true when the expression gives text by
    // its form alone (a text literal, a || concatenation, TO_CHAR, SUBSTR and Oracle's other
    // text functions, CAST to a character type); false for anything else, and empty when the
    // text is no query or its columns cannot be told apart (SELECT *).
    static QList<bool> textByExpression(const QString& oracleSql);
};

} // namespace data::dialect
