#include "platform/data/stored_date.h"

#include <QTimeZone>

namespace data {

namespace {
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kDate = QStringLiteral("yyyy-MM-dd");
} // namespace

QString StoredDate::toText(const QDateTime& value) { return value.toString(kDateTime); }

QString StoredDate::toText(const QDate& value) { return QDateTime(value, QTime(0, 0)).toString(kDateTime); }

namespace {

// Digits at [from, from + count) as a number; -1 when one is not an ASCII digit.
int digitsAt(const QString& text, qsizetype from, int count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The system's time zone, read once. A stored date is local time; made through the zone it needs
// no call of the C library's local-time functions, each of which looks at /etc/localtime again
// (a list reads one date per row).
const QTimeZone& systemZone()
{
    static const QTimeZone zone = QTimeZone::systemTimeZone();
    return zone;
}

QDateTime localDateTime(const QDate& date, const QTime& time)
{
    const QTimeZone& zone = systemZone();
    return zone.isValid() ? QDateTime(date, time, zone) : QDateTime(date, time);
}

} // namespace

QDateTime StoredDate::fromText(const QString& text)
{
    // The stored form itself is read by hand: the format parser is far slower, and a list reads
    // one per row and column.
    if (text.size() == 19 && text[4] == u'-' && text[7] == u'-' && text[10] == u' ' && text[13] == u':'
        && text[16] == u':') {
        const int year = digitsAt(text, 0, 4);
        const int month = digitsAt(text, 5, 2);
        const int day = digitsAt(text, 8, 2);
        const int hour = digitsAt(text, 11, 2);
        const int minute = digitsAt(text, 14, 2);
        const int second = digitsAt(text, 17, 2);
        if (year > 0 && month >= 0 && day >= 0 && hour >= 0 && minute >= 0 && second >= 0) {
            const QDate date(year, month, day);
            const QTime time(hour, minute, second);
            if (date.isValid() && time.isValid()) {
                const QDateTime value = localDateTime(date, time);
                if (value.isValid() && value.time() == time)
                    return value;
            }
        }
    }
    QDateTime parsed = QDateTime::fromString(text, kDateTime);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, kDate);
    return parsed;
}

QVariant StoredDate::engineValue(const QVariant& value)
{
    if (value.isNull())
        return value;
    switch (value.typeId()) {
    case QMetaType::QDate:
        return toText(value.toDate());
    case QMetaType::QDateTime:
        return toText(value.toDateTime());
    default:
        return value;
    }
}

} // namespace data
