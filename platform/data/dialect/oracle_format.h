#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <string>
#include <vector>

namespace data::dialect {

// The session's national-language settings (Brazilian defaults).
struct ERP_DIALECT_EXPORT NlsSettings {
    QString dateFormat = QStringLiteral("DD/MM/YYYY");
    QChar decimal = u',';
    QChar group = u'.';
    QString currency = QStringLiteral("R$");  // NLS_CURRENCY, which L writes
};

// A calendar date and clock time by its fields (years 1 to 9999, as dates are stored).
struct DateFields {
    int year = 1, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// A TO_CHAR date format model read once into its steps, then written for any number of dates
// without going through QDateTime or QString: the same text OracleFormat::formatDate gives.
class DateMask {
public:
    explicit DateMask(const QString& format);
    // Appends the date as the format writes it, in UTF-8.
    void write(const DateFields& date, std::string& out) const;

private:
    enum class Op : unsigned char {
        Text, Year4, Year3, Year2, Year1, Month, MonthName, MonthAbbreviation, Day, DayOfYear, WeekDay,
        DayName, DayAbbreviation, Hour24, Hour12, Minute, Second, Meridiem, Quarter, WeekOfYear, IsoWeek,
        WeekOfMonth, JulianDay, SecondOfDay, YearSpelled
    };
    struct Step {
        Op op;
        bool fillMode;     // FM in effect: numbers without leading zeros, names without padding
        std::string text;  // Op::Text: the literal text
        int letterCase = 0; // names: 0 capitals (MONTH), 1 initial capitals (Month), 2 small letters (month)
        bool signedYear = false;  // SYEAR: a minus before years BC (never stored: years 1 to 9999)
    };
    std::vector<Step> steps_;
};

// A TO_CHAR number format model (9 0 . , D G L $ S MI FM, X for hexadecimal, RN for Roman
// numerals) read once, then written for any number of values: the same text
// OracleFormat::formatNumber gives, built without QString for whole numbers. The value is rounded
// in decimal, as it is written (1.005 to two places is 1.01).
class NumberMask {
public:
    explicit NumberMask(const QString& format);
    // False for a model with an element it does not know (ORA-01481 for TO_CHAR).
    bool valid() const { return valid_; }
    // Appends the value as the format writes it, in UTF-16 (the session's characters may be any).
    void write(double value, const NlsSettings& nls, std::u16string& out) const;

private:
    void writeHex(double value, std::u16string& out) const;
    void writeRoman(double value, std::u16string& out) const;

    enum class Kind : unsigned char { Decimal, Hex, Roman };
    Kind kind_ = Kind::Decimal;
    bool valid_ = true;
    bool romanLower_ = false;
    int hexDigits_ = 0;
    bool hexZeros_ = false;
    bool leadingCurrency_ = false, trailingCurrency_ = false;
    std::u16string intFormat_;  // the elements left of the decimal point
    qsizetype firstZero_ = -1;  // the first 0 of intFormat_
    int intSlots_ = 0, fracDigits_ = 0, width_ = 0;
    bool fillMode_ = false, leadingSign_ = false, trailingMinus_ = false;
    bool hasPoint_ = false, pointIsD_ = false, fracHasZero_ = false;
};

// Oracle's conversions between numbers, dates and text. Dates travel as ISO text
// "YYYY-MM-DD HH:MM:SS".
class ERP_DIALECT_EXPORT OracleFormat {
public:
    // Dates carry no time zone here (a plain calendar date and clock time, as Oracle's DATE).
    static QDateTime dateTime(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC); }
    static QString isoText(const QDateTime& dt);
    // ISO date or date-time text (also with 'T' or without seconds) → date-time.
    static std::optional<QDateTime> parseIso(const QString& text);
    // Text by an Oracle date format model (lenient like Oracle: missing trailing parts default).
    static std::optional<QDateTime> parseDate(const QString& text, const QString& format);
    // The same, with Oracle's error (ORA-01849: hour must be between 1 and 12, ...) when the text
    // is no date by the format.
    static std::optional<QDateTime> parseDate(const QString& text, const QString& format, QString& error);
    static QString formatDate(const QDateTime& dt, const QString& format);
    // A day of the week named in the session's language (SEXTA-FEIRA, SEXTA, SEX; any letter case)
    // as Oracle's D numbers it (1 = Sunday), or 0.
    static int weekDayNumber(const QString& name);

    // Text → number by the session's decimal character ('12,5' → 12.5); a point is a decimal
    // point only when the session's decimal character is one (else '1.234' is no number).
    static std::optional<double> parseNumber(const QString& text, const NlsSettings& nls);
    // Oracle's own text of a number: no trailing zeros, ".5" for a half, session's decimal char,
    // written out in full up to 64 characters (1E-20 is ,00000000000000000001).
    static QString numberText(double value, const NlsSettings& nls);
    // TO_CHAR(number, format); throws data::DatabaseError (ORA-01481) for a model it does not know.
    static QString formatNumber(double value, const QString& format, const NlsSettings& nls);

    // Decimal arithmetic on doubles: a value is taken as its decimal form at 15 significant
    // digits, the most a double keeps exactly, as Oracle's NUMBER is decimal.
    // Rounds (or truncates) at `digits` decimals: ROUND(1.005, 2) is 1.01, TRUNC(4.35 * 100) 435.
    static double roundDecimal(double value, int digits, bool truncate = false);
    // The decimals of that form (1627.8 has 1).
    static int decimalPlaces(double value);
    // The value nearest to that form (0.1 + 0.2 gives 0.3).
    static double decimalValue(double value);
};

} // namespace data::dialect
