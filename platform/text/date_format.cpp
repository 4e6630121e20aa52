/*
 * Turns dates and times into text and back under the regional settings. Formatting walks the
 * format string once, run of equal letters by run, and expands the regional formats by calling
 * itself one level deeper. Parsing does not follow the format letter by letter: it splits the text
 * at the regional separators and takes only the order of the fields from the short date format.
 * The try functions return nothing on bad input, and the parse functions wrap them and throw
 * ConvertError.
 */
#include "platform/text/date_format.h"

#include "platform/text/convert_error.h"

#include <QStringList>

namespace text {

namespace {

const char* const kShortMonths[] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                    "jul", "ago", "set", "out", "nov", "dez"};
const char* const kLongMonths[] = {"janeiro", "fevereiro", "março",    "abril",
                                   "maio",    "junho",     "julho",    "agosto",
                                   "setembro", "outubro",  "novembro", "dezembro"};
// Sunday first, as the platform counts.
const char* const kShortDays[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
const char* const kLongDays[] = {"domingo",     "segunda-feira", "terça-feira", "quarta-feira",
                                 "quinta-feira", "sexta-feira",  "sábado"};

QString twoDigits(int n) { return QString::number(n).rightJustified(2, QLatin1Char('0')); }

// Length of the run of the same letter (case-insensitive) starting at i.
qsizetype runLength(const QString& f, qsizetype i)
{
    // Needs i inside the string; the result is at least 1, which keeps the caller's loop moving.
    qsizetype n = 1;
    while (i + n < f.size() && f[i + n].toLower() == f[i].toLower())
        ++n;
    return n;
}

// Serves one formatting call: it keeps a reference to the settings, which must outlive it, and
// afterHour_ carries over from run to run.
class DateTimeWriter {
public:
    DateTimeWriter(const QDateTime& value, const RegionalSettings& s) : v_(value), s_(s) {}

    // The depth stops endless expansion. Inside an expanded format, c and t are copied as plain
    // letters and ddddd yields nothing, so a short date format that contains ddddd cannot call
    // itself again.
    QString write(const QString& f, int depth = 0)
    {
        QString out;
        for (qsizetype i = 0; i < f.size();) {
            const QChar c = f[i];
            const QChar lower = c.toLower();
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const qsizetype end = f.indexOf(c, i + 1);
                // Without a closing quote the rest of the format is literal, and stop + 1 then
                // ends the loop.
                const qsizetype stop = end < 0 ? f.size() : end;
                out += f.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            if (c == QLatin1Char('/')) {
                out += s_.dateSeparator;
                ++i;
                continue;
            }
            if (c == QLatin1Char(':')) {
                out += s_.timeSeparator;
                ++i;
                continue;
            }
            const qsizetype n = runLength(f, i);
            if (lower == QLatin1Char('d')) {
                out += day(n, depth);
            } else if (lower == QLatin1Char('m')) {
                // In "dd/mm hh:mm" the first mm is the month and the second the minutes.
                out += afterHour_ ? minutes(n) : month(n);
            } else if (lower == QLatin1Char('y')) {
                // One or two letters give 2024 as "24"; three or more give the full year.
                out += n <= 2 ? twoDigits(v_.date().year() % 100) : QString::number(v_.date().year());
            } else if (lower == QLatin1Char('h')) {
                out += n == 1 ? QString::number(v_.time().hour()) : twoDigits(v_.time().hour());
            } else if (lower == QLatin1Char('n')) {
                out += minutes(n);
            } else if (lower == QLatin1Char('s')) {
                out += n == 1 ? QString::number(v_.time().second()) : twoDigits(v_.time().second());
            } else if (lower == QLatin1Char('z')) {
                const int ms = v_.time().msec();
                out += n >= 3 ? QString::number(ms).rightJustified(3, QLatin1Char('0')) : QString::number(ms);
            } else if (lower == QLatin1Char('c') && depth == 0) {
                // Both parts go through this same writer, so the regional separators apply to them
                // too.
                out += write(s_.shortDateFormat, depth + 1);
                if (v_.time() != QTime(0, 0))
                    out += QLatin1Char(' ') + write(s_.longTimeFormat, depth + 1);
            } else if (lower == QLatin1Char('t') && depth == 0) {
                out += write(n >= 2 ? s_.longTimeFormat : QStringLiteral("hh:nn"), depth + 1);
            } else {
                // Unknown letters, spaces and punctuation are copied in their original case.
                out += f.mid(i, n);
            }
            // Separators and quoted text leave the flag alone, so mm still means minutes after
            // "hh:". Any other letter clears it: in "hh:nn dd/mm" the mm is a month again.
            if (lower.isLetter())
                afterHour_ = lower == QLatin1Char('h');
            i += n;
        }
        return out;
    }

private:
    QString day(qsizetype n, int depth)
    {
        const QDate d = v_.date();
        switch (n) {
        case 1: return QString::number(d.day());
        case 2: return twoDigits(d.day());
        // Qt numbers Monday 1 to Sunday 7; the remainder moves Sunday to index 0, where the table
        // starts.
        case 3: return QString::fromUtf8(kShortDays[d.dayOfWeek() % 7]);
        case 4: return QString::fromUtf8(kLongDays[d.dayOfWeek() % 7]);
        // Five or more letters stand for the whole short date.
        default: return depth == 0 ? write(s_.shortDateFormat, depth + 1) : QString();
        }
    }
    QString month(qsizetype n)
    {
        const int m = v_.date().month();
        switch (n) {
        case 1: return QString::number(m);
        case 2: return twoDigits(m);
        case 3: return QString::fromUtf8(kShortMonths[m - 1]);
        default: return QString::fromUtf8(kLongMonths[m - 1]);
        }
    }
    QString minutes(qsizetype n)
    {
        return n == 1 ? QString::number(v_.time().minute()) : twoDigits(v_.time().minute());
    }

    QDateTime v_;
    const RegionalSettings& s_;
    bool afterHour_ = false;
};

// Order in which day, month and year appear in the short date format, e.g. "dmy".
QString dateOrder(const QString& shortDateFormat)
{
    QString order;
    for (QChar c : shortDateFormat) {
        const QChar l = c.toLower();
        // Only the first appearance of a letter counts, so "dd/MM/yyyy" gives "dmy".
        if ((l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y')) && !order.contains(l))
            order += l;
    }
    // A format that lacks one of the three falls back to day first, so the result has three
    // distinct fields.
    return order.size() == 3 ? order : QStringLiteral("dmy");
}

// Takes one to four ASCII digits. The length limit keeps toInt() from overflowing, and a sign is
// refused.
std::optional<int> smallNumber(const QString& part)
{
    if (part.isEmpty() || part.size() > 4)
        return std::nullopt;
    for (QChar c : part)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    return part.toInt();
}

std::optional<QTime> parseTime(const QString& text, QChar separator)
{
    const QStringList parts = text.split(separator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    // Seconds stay zero when only hours and minutes are given.
    int fields[3] = {0, 0, 0};
    for (qsizetype k = 0; k < parts.size(); ++k) {
        const auto n = smallNumber(parts[k].trimmed());
        if (!n)
            return std::nullopt;
        fields[k] = *n;
    }
    // QTime refuses values out of range, such as 24:00 or 12:60.
    const QTime t(fields[0], fields[1], fields[2]);
    if (!t.isValid())
        return std::nullopt;
    return t;
}

} // namespace

QString formatDateTime(const QString& format, const QDateTime& value, const RegionalSettings& s)
{
    return DateTimeWriter(value, s).write(format);
}

QString dateToText(const QDate& date, const RegionalSettings& s)
{
    return formatDateTime(s.shortDateFormat, QDateTime(date, QTime(0, 0)), s);
}

QString dateTimeToText(const QDateTime& value, const RegionalSettings& s)
{
    return formatDateTime(QStringLiteral("c"), value, s);
}

std::optional<QDate> tryParseDate(const QString& input, const RegionalSettings& s)
{
    const QStringList parts = input.trimmed().split(s.dateSeparator);
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const QString order = dateOrder(s.shortDateFormat);
    // The current year stands unless the text brings its own.
    int day = 0, month = 0, year = QDate::currentDate().year();
    qsizetype next = 0;
    for (QChar field : order) {
        // The year is skipped without using up a part, so under a year-month-day format "05/03"
        // reads as month 5, day 3.
        if (field == QLatin1Char('y') && parts.size() == 2)
            continue;
        const auto n = smallNumber(parts[next].trimmed());
        if (!n)
            return std::nullopt;
        // For the year, the number of digits typed decides the century: "49" gives 2049 and "50"
        // gives 1950, while "050" is taken as the year 50.
        if (field == QLatin1Char('d'))
            day = *n;
        else if (field == QLatin1Char('m'))
            month = *n;
        else
            year = parts[next].trimmed().size() <= 2 ? (*n < 50 ? 2000 + *n : 1900 + *n) : *n;
        ++next;
    }
    // QDate checks the day against the month, so 31/02 is refused here.
    const QDate d(year, month, day);
    if (!d.isValid())
        return std::nullopt;
    return d;
}

QDate parseDate(const QString& text, const RegionalSettings& s)
{
    if (auto d = tryParseDate(text, s))
        return *d;
    throw ConvertError(QStringLiteral("'%1' is not a valid date").arg(text));
}

std::optional<QDateTime> tryParseDateTime(const QString& input, const RegionalSettings& s)
{
    const QString t = input.trimmed();
    // The date ends at the first space, and all that follows must read as a time or the whole text
    // is refused.
    const qsizetype space = t.indexOf(QLatin1Char(' '));
    const auto date = tryParseDate(space < 0 ? t : t.left(space), s);
    if (!date)
        return std::nullopt;
    if (space < 0)
        return QDateTime(*date, QTime(0, 0));
    const auto time = parseTime(t.mid(space + 1).trimmed(), s.timeSeparator);
    if (!time)
        return std::nullopt;
    return QDateTime(*date, *time);
}

QDateTime parseDateTime(const QString& text, const RegionalSettings& s)
{
    if (auto d = tryParseDateTime(text, s))
        return *d;
    throw ConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

} // namespace text
