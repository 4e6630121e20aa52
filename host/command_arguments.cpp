/*
 * Turns option text into checked values, throwing a UsageError that names the option when a value
 * does not fit, and finds two outputs that would land in one file.
 */
#include "host/command_arguments.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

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
    // Overflow clears ok just as letters do, so a number beyond 64 bits is refused.
    const qint64 number = value.trimmed().toLongLong(&ok);
    if (!ok || number < 0)
        throw UsageError(QStringLiteral("%1: not a number: %2").arg(option, value));
    return number;
}

int parseCompany(const QString& option, const QString& value, int lowest)
{
    // Read as 64 bits first, so 2147483648 reaches the range check below instead of wrapping to a
    // negative code.
    const qint64 number = parseNumber(option, value);
    if (number < lowest || number > std::numeric_limits<qint32>::max())
        throw UsageError(QStringLiteral("%1: company out of range (%2 to %3): %4")
                             .arg(option)
                             .arg(lowest)
                             .arg(std::numeric_limits<qint32>::max())
                             .arg(value));
    return int(number);
}

std::optional<std::pair<OutputOption, OutputOption>> sharedOutput(const std::vector<OutputOption>& outputs)
{
    QHash<QString, const OutputOption*> seen;
    for (const OutputOption& output : outputs) {
        if (output.path.isEmpty())
            continue;
        const QFileInfo info(output.path);
        // Empty for a file that does not exist yet; the cleaned absolute path then serves as key,
        // so "out.pdf" and "./out.pdf" still collide.
        const QString canonical = info.canonicalFilePath();
        const QString key = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
        if (const OutputOption* first = seen.value(key))
            return std::pair{*first, output};
        seen.insert(key, &output);
    }
    return std::nullopt;
}

} // namespace host
