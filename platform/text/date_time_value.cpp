/*
 * Converts between Qt date-times and a day count held in a double, whose sign applies to the day
 * and not to the time.
 */
#include "platform/text/date_time_value.h"

#include <cmath>

namespace text {

namespace {
const QDate kEpoch(1899, 12, 30);
constexpr double kMsPerDay = 86400000.0;
} // namespace

double toDateTimeValue(const QDateTime& value)
{
    // An invalid value gives the same number as midnight of the epoch day.
    if (!value.isValid())
        return 0.0;
    const double days = static_cast<double>(kEpoch.daysTo(value.date()));
    const double fraction = value.time().msecsSinceStartOfDay() / kMsPerDay;
    // 1899-12-28 18:00 is day -2 with fraction 0.75, hence -2.75.
    return days >= 0 ? days + fraction : days - fraction;
}

QDateTime fromDateTimeValue(double value)
{
    // Truncating instead of flooring keeps -1.25 on day -1.
    double whole = std::trunc(value);
    // Round to the millisecond, carrying into the day when the time rounds up to midnight.
    qint64 ms = std::llround(std::fabs(value - whole) * kMsPerDay);
    if (ms >= static_cast<qint64>(kMsPerDay)) {
        ms -= static_cast<qint64>(kMsPerDay);
        whole += value < 0 ? -1 : 1;
    }
    return QDateTime(kEpoch.addDays(static_cast<qint64>(whole)),
                     QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms)));
}

} // namespace text
