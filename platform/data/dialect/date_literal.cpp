/*
 * Checks the quoted text of a DATE literal and writes it as a midnight date-time with padded
 * parts: '2024-3-5' gives 2024-03-05 00:00:00.
 */
#include "platform/data/dialect/date_literal.h"

#include "platform/error/oracle_error.h"

#include <QDate>
#include <QRegularExpression>

namespace data::dialect {

QString DateLiteral::dateTime(const QString& quoted)
{
    const QString text = quoted.mid(1, quoted.size() - 2);
    static const QRegularExpression shape(QStringLiteral("^\\s*(\\d{1,4})-(\\d{1,2})-(\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    // The pattern checks only the shape; QDate checks the calendar, so '2024-02-30' matches and is
    // still refused with ORA-01861.
    const QDate date = m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    if (!date.isValid() || date.year() < 1)
        throw error::OracleError::make(1861, error::Kind::InvalidValue, QStringLiteral("literal does not match format string"),
                                       QStringLiteral("DATE %1: YYYY-MM-DD").arg(quoted));
    return date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
}

} // namespace data::dialect
