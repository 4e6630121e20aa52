#include "host/command_arguments.h"

#include <limits>

namespace host {

QDate parseDate(const QString& option, const QString& value)
{
    const QDate date = QDate::fromString(value, QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw UsageError(QStringLiteral("%1: not a date DD/MM/YYYY: %2").arg(option, value));
    return date;
}

qint64 parseNumber(const QString& option, const QString& value)
{
    bool ok = false;
    const qint64 number = value.trimmed().toLongLong(&ok);
    if (!ok || number < 0)
        throw UsageError(QStringLiteral("%1: not a number: %2").arg(option, value));
    return number;
}

int parseCompany(const QString& option, const QString& value, int lowest)
{
    const qint64 number = parseNumber(option, value);
    if (number < lowest || number > std::numeric_limits<qint32>::max())
        throw UsageError(QStringLiteral("%1: company out of range (%2 to %3): %4")
                             .arg(option)
                             .arg(lowest)
                             .arg(std::numeric_limits<qint32>::max())
                             .arg(value));
    return int(number);
}

} // namespace host
