#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace data::dialect {

// The session's national-language settings (Brazilian defaults).
struct NlsSettings {
    QString dateFormat = QStringLiteral("DD/MM/YYYY");
    QChar decimal = u',';
    QChar group = u'.';
};

// Oracle's conversions between numbers, dates and text. Dates travel as ISO text
// "YYYY-MM-DD HH:MM:SS".
class OracleFormat {
public:
    // Dates carry no time zone here (a plain calendar date and clock time, as Oracle's DATE).
    static QDateTime dateTime(const QDate& date, const QTime& time) { return QDateTime(date, time, Qt::UTC); }
    static QString isoText(const QDateTime& dt);
    // ISO date or date-time text (also with 'T' or without seconds) → date-time.
    static std::optional<QDateTime> parseIso(const QString& text);
    // Text by an Oracle date format model (lenient like Oracle: missing trailing parts default).
    static std::optional<QDateTime> parseDate(const QString& text, const QString& format);
    static QString formatDate(const QDateTime& dt, const QString& format);

    // Text → number by the session's decimal character ('12,5' → 12.5); also accepts a point
    // when the text holds no decimal character of the session.
    static std::optional<double> parseNumber(const QString& text, const NlsSettings& nls);
    // Oracle's own text of a number: no trailing zeros, ".5" for a half, session's decimal char.
    static QString numberText(double value, const NlsSettings& nls);
    // TO_CHAR(number, format): 9 0 . , D G S MI FM elements.
    static QString formatNumber(double value, const QString& format, const NlsSettings& nls);
};

} // namespace data::dialect
