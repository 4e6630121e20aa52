#include "platform/error/oracle_error.h"

#include <utility>

namespace error {

QString OracleError::message(int number, const QString& text, const QString& detail)
{
    QString out = QStringLiteral("ORA-%1: %2").arg(number, 5, 10, QLatin1Char('0')).arg(text);
    if (!detail.isEmpty())
        out += QStringLiteral(" (%1)").arg(detail);
    return out;
}

data::DatabaseError OracleError::make(int number, Kind kind, const QString& text, const QString& detail,
                                      NativeCode nativeCode)
{
    return data::DatabaseError(message(number, text, detail), kind, std::move(nativeCode));
}

int OracleError::numberIn(const QString& message)
{
    // "ORA-" and five digits, then the colon.
    if (message.size() < 10 || !message.startsWith(QLatin1String("ORA-")) || message.at(9) != u':')
        return 0;
    int number = 0;
    for (int i = 4; i < 9; ++i) {
        if (!message.at(i).isDigit())
            return 0;
        number = number * 10 + message.at(i).digitValue();
    }
    return number;
}

Kind OracleError::kindOf(int number)
{
    switch (number) {
    case 1438:  // value larger than specified precision
    case 1426:  // numeric overflow
    case 1428:  // argument is out of range
    case 1476:  // divisor is equal to zero
    case 1481:  // invalid number format model
    case 1489:  // result of string concatenation is too long
    case 1722:  // invalid number
    case 1821:  // date format not recognized
    case 1839:  // date not valid for month specified
    case 1841:  // (full) year must be between -4713 and +9999
    case 1843:  // not a valid month
    case 1846:  // not a valid day of the week
    case 1847:  // day of month must be between 1 and last day of month
    case 1849:  // hour must be between 1 and 12
    case 1850:  // hour must be between 0 and 23
    case 1851:  // minutes must be between 0 and 59
    case 1852:  // seconds must be between 0 and 59
    case 1858:  // a non-numeric character was found where a numeric was expected
    case 1861:  // literal does not match format string
    case 1899:  // bad precision specifier
    case 975:   // date + date not allowed
    case 932:   // inconsistent datatypes
    case 6502:  // numeric or value error
    case 12899: // value too large for column
        return Kind::InvalidValue;
    case 942:   // table or view does not exist
    case 904:   // invalid identifier
    case 2289:  // sequence does not exist
        return Kind::NotFound;
    case 900:   // invalid SQL statement
    case 902:   // invalid datatype
    case 30487: // ORDER BY not allowed here
        return Kind::Unsupported;
    case 54:    // resource busy
        return Kind::Busy;
    default:
        return Kind::Failed;
    }
}

} // namespace error
