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

} // namespace error
