#pragma once

#include "platform/error/error_export.h"

#include "platform/error/database_error.h"

#include <QString>

namespace error {

// The errors that Oracle has a number for, written as Oracle writes them: "ORA-01476: divisor is
// equal to zero". Every error of this kind the data layer and its dialect raise is made here, so
// that the number, the kind and the text always go together; an engine's own words, when there
// are any, follow in parentheses.
class ERP_ERROR_EXPORT OracleError {
public:
    // "ORA-nnnnn: text" or "ORA-nnnnn: text (detail)".
    static QString message(int number, const QString& text, const QString& detail = {});
    static data::DatabaseError make(int number, Kind kind, const QString& text, const QString& detail = {},
                                    NativeCode nativeCode = {});
    // The number of the Oracle error a message starts with ("ORA-00904: ..."), 0 for any other.
    static int numberIn(const QString& message);
    // The kind of an Oracle error raised while a statement runs (a function of the dialect
    // refusing a value, a constraint): a value that does not convert or does not fit is
    // InvalidValue, a name that does not exist NotFound, a construct refused Unsupported, a lock
    // Busy; Failed for any other number, and for 0.
    static Kind kindOf(int number);
};

} // namespace error
