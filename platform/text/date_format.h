#pragma once

#include "platform/text/text_export.h"

#include "platform/text/regional_settings.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace text {

// Formats a date-time by a format in the platform's language (letters in any case):
//   d dd ddd dddd (day, day name), ddddd (the short date format), m mm mmm mmmm (month, name;
//   right after an hour they mean minutes), yy yyyy, h hh, n nn (minutes), s ss, z zzz,
//   c (short date, then the long time unless it is midnight), t (hh:nn) tt (long time);
//   '/' and ':' become the regional date and time separators; quoted text is copied.
// Day and month names are Brazilian Portuguese.
ERP_TEXT_EXPORT QString formatDateTime(const QString& format, const QDateTime& value,
                       const RegionalSettings& settings = RegionalSettings::current());

// A date by the short date format ("05/03/2024").
ERP_TEXT_EXPORT QString dateToText(const QDate& date, const RegionalSettings& settings = RegionalSettings::current());
// Short date and long time ("05/03/2024 14:07:09"); the time is left out at midnight.
ERP_TEXT_EXPORT QString dateTimeToText(const QDateTime& value,
                       const RegionalSettings& settings = RegionalSettings::current());

// Reads a date by the order of day, month and year in the short date format; two parts take
// the current year, a two-digit year falls in 1950..2049. Invalid dates are refused.
ERP_TEXT_EXPORT std::optional<QDate> tryParseDate(const QString& text,
                                  const RegionalSettings& settings = RegionalSettings::current());
ERP_TEXT_EXPORT QDate parseDate(const QString& text, const RegionalSettings& settings = RegionalSettings::current());

// A date, optionally followed by a time "h:n" or "h:n:s".
ERP_TEXT_EXPORT std::optional<QDateTime> tryParseDateTime(const QString& text,
                                          const RegionalSettings& settings = RegionalSettings::current());
ERP_TEXT_EXPORT QDateTime parseDateTime(const QString& text,
                        const RegionalSettings& settings = RegionalSettings::current());

} // namespace text
