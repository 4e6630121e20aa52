#pragma once

#include <QStringList>

namespace data::dialect {

// Oracle's date functions where orafce and PostgreSQL answer otherwise, as functions of the
// session (pg_temp), the same answers the SQLite functions give: TO_DATE by Oracle's format
// elements and errors, TO_CHAR of dates with the session's Portuguese names, fill mode as a
// switch and the elements PostgreSQL lacks, NEXT_DAY by Portuguese day names, MONTHS_BETWEEN with
// the time of day, REMAINDER to the nearest even quotient.
class PostgresDateFunctions {
public:
    // CREATE statements, run once per connection after the session's settings.
    static QStringList statements();
    // Whether TRUNC and ROUND of a date take the unit (Oracle's: YYYY, Q, MM, IW, DD, HH, MI, ...).
    static bool isDateUnit(const QString& unit);
    // Whether PostgreSQL's own TO_CHAR writes a date by this format as Oracle does: only the
    // numeric elements YYYY MM DD HH24 MI SS between signs, no quoted text, no fill mode.
    static bool isPlainMask(const QString& format);
};

} // namespace data::dialect
