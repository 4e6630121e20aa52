#pragma once

#include <QString>

namespace data::dialect {

// Oracle's DATE '2024-03-05', which both writers write as a date-time.
class DateLiteral {
public:
    // The date-time text ("2024-03-05 00:00:00") of a DATE literal's quoted text ('2024-03-05');
    // throws DatabaseError (ORA-01861) when it is no date written YYYY-MM-DD.
    static QString dateTime(const QString& quoted);
};

} // namespace data::dialect
