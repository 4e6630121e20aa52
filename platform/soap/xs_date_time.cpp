/*
 * Converts a Qt date-time to and from ISO 8601 text with milliseconds, and throws on text that Qt
 * cannot read.
 */
#include "platform/soap/xs_date_time.h"

#include <QTimeZone>

#include <stdexcept>

namespace soap {

XsDateTime::XsDateTime(QDateTime value) : value_(std::move(value)) {}

QString XsDateTime::toXsString() const
{
    if (!value_.isValid())
        return {};
    // Qt writes a local time without an offset, so the value is first restated at its own offset
    // from UTC.
    if (value_.timeSpec() == Qt::LocalTime)
        return value_.toOffsetFromUtc(value_.offsetFromUtc()).toString(Qt::ISODateWithMs);
    return value_.toString(Qt::ISODateWithMs);
}

XsDateTime XsDateTime::fromXsString(const QString& text)
{
    const QDateTime parsed = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
    if (!parsed.isValid())
        throw std::invalid_argument("not an XML Schema date-time: " + text.toStdString());
    return XsDateTime(parsed);
}

} // namespace soap
