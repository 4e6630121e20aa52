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

// A TO_CHAR number format model (9 0 . , D G S MI FM) read once, then written for any number of
// values: the same text OracleFormat::formatNumber gives, built without QString for whole numbers.
class NumberMask {
public:
    explicit NumberMask(const QString& format);
    // Appends the value as the format writes it, in UTF-16 (the session's characters may be any).
    void write(double value, const NlsSettings& nls, std::u16string& out) const;

private:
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

    // Text → number by the session's decimal character ('12,5' → 12.5); also accepts a point
    // when the text holds no decimal character of the session.
    static std::optional<double> parseNumber(const QString& text, const NlsSettings& nls);
    // Oracle's own text of a number: no trailing zeros, ".5" for a half, session's decimal char.
    static QString numberText(double value, const NlsSettings& nls);
    // TO_CHAR(number, format): 9 0 . , D G S MI FM elements.
    static QString formatNumber(double value, const QString& format, const NlsSettings& nls);
};

} // namespace data::dialect
