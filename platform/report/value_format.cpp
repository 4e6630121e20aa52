/*
 * Turns a variant into print text by its stored type: a display format goes to the number or date
 * formatter, and without one the type's default form is used. Types not listed, strings among
 * them, ignore the format.
 */
#include "platform/report/value_format.h"

#include "platform/text/date_format.h"
#include "platform/text/number_format.h"

#include <QDateTime>

namespace report {

QString formatValue(const QVariant& value, const QString& displayFormat)
{
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return displayFormat.isEmpty() ? text::formatGeneral(value.toDouble())
                                       : text::formatFloat(displayFormat, value.toDouble());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Long:
        // Without a format integers keep their own digits; only the mask takes them through
        // double.
        return displayFormat.isEmpty() ? value.toString()
                                       : text::formatFloat(displayFormat, value.toDouble());
    case QMetaType::QDateTime:
        return displayFormat.isEmpty() ? text::dateTimeToText(value.toDateTime())
                                       : text::formatDateTime(displayFormat, value.toDateTime());
    case QMetaType::QDate:
        // The formatter takes a date and time, so a plain date is passed as its midnight.
        return displayFormat.isEmpty()
                   ? text::dateToText(value.toDate())
                   : text::formatDateTime(displayFormat, QDateTime(value.toDate(), QTime(0, 0)));
    default:
        return value.toString();
    }
}

} // namespace report
