#pragma once

#include "platform/text/text_export.h"

#include "platform/text/regional_settings.h"

#include <QString>

#include <optional>

namespace text {

// Formats a number by a display mask in the platform's mask language:
//   up to three sections separated by ';' (positive;negative;zero). A value that rounds to zero
//   takes the third section, or the first without a sign; a negative value takes the second
//   section as written (its own sign), or the first with a leading '-'.
//   '0' a digit always shown; '#' a digit shown only when significant; '.' the decimal point
//   (the first one counts); ',' anywhere asks for thousands separators; text in single or
//   double quotes and every other character is copied as it stands.
// Separators come from the regional settings. An empty mask gives the general format.
// Rounding is half away from zero on the value's 15 significant digits, so 2.675 → "2,68".
ERP_TEXT_EXPORT QString formatFloat(const QString& mask, double value,
                    const RegionalSettings& settings = RegionalSettings::current());

// Fixed notation with a number of decimals, no thousands separators ("1234567,50").
ERP_TEXT_EXPORT QString formatFixed(double value, int decimals,
                    const RegionalSettings& settings = RegionalSettings::current());

// Number notation: fixed plus thousands separators ("1.234.567,50").
ERP_TEXT_EXPORT QString formatNumber(double value, int decimals,
                     const RegionalSettings& settings = RegionalSettings::current());

// The shortest text that reads back as the value (15 significant digits), with the regional
// decimal separator: 12.5 → "12,5", 3 → "3".
ERP_TEXT_EXPORT QString formatGeneral(double value, const RegionalSettings& settings = RegionalSettings::current());

// Text to number by the regional settings: optional sign, digits, the decimal separator,
// optional exponent; blanks around are ignored; thousands separators are refused.
ERP_TEXT_EXPORT std::optional<double> tryParseNumber(const QString& text,
                                     const RegionalSettings& settings = RegionalSettings::current());
// As tryParseNumber, throwing text::ConvertError ("'x' is not a valid floating point value").
ERP_TEXT_EXPORT double parseNumber(const QString& text, const RegionalSettings& settings = RegionalSettings::current());

// Text to a 32-bit integer: optional sign and digits only. Throws text::ConvertError
// ("'x' is not a valid integer value") for anything else, a fraction included.
ERP_TEXT_EXPORT std::optional<int> tryParseInteger(const QString& text);
ERP_TEXT_EXPORT int parseInteger(const QString& text);

} // namespace text
