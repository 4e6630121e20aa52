/*
 * Converts dates and numbers to and from text by Oracle's format models, with Portuguese month and
 * day names. Reading a date walks format and text side by side, collects fields into DateParts and
 * checks the combined date at the end, reporting failures as ORA- messages. Writing goes through
 * masks: DateMask and NumberMask parse a format once in their constructors, and their write
 * methods append one value's text to a caller's buffer. Numbers are rounded and laid out from
 * their 15 significant decimal digits rather than from the binary value, so results match what a
 * decimal database shows. The name tables are built on first use and shared by reading and
 * writing.
 */
#include "platform/data/dialect/oracle_format.h"

#include "platform/error/database_error.h"
#include "platform/error/oracle_error.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace data::dialect {
namespace {

// The position is the month number minus one, and both readName and nameTexts rely on that order.
const QStringList& monthNames()
{
    static const QStringList names = {"JANEIRO", "FEVEREIRO", "MARÇO", "ABRIL", "MAIO", "JUNHO", "JULHO",
                                      "AGOSTO", "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};
    return names;
}

const QStringList& monthAbbreviations()
{
    static const QStringList names = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN",
                                      "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};
    return names;
}

const QStringList& dayNames()  // Oracle's D: 1 = Sunday
{
    static const QStringList names = {"DOMINGO", "SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                      "QUINTA-FEIRA", "SEXTA-FEIRA", "SÁBADO"};
    return names;
}

// Format elements, longest first so that HH24 wins over HH and MONTH over MON.
const QStringList& dateElements()
{
    // What the order must keep is that no element stands after one of its own prefixes, since
    // matchElement takes the first hit. With DD ahead of DDD, a format 'DDD' would be read as DD
    // followed by D.
    static const QStringList e = {"SSSSS", "SYEAR", "YEAR", "YYYY", "RRRR", "HH24", "HH12", "MONTH", "SYYYY", "YYY",
                                  "DDD", "DAY", "MON", "YY", "RR", "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM",
                                  "FM", "IW", "WW", "Q", "D", "J", "W", "Y"};
    return e;
}

// The element at pos as dateElements() spells it (in capitals), or empty.
QString matchElement(const QString& format, int pos)
{
    // Near the end of the format left() gives fewer characters than a longer element has, so that
    // element simply fails to compare equal: a final 'H' matches neither HH24 nor HH.
    const QStringView rest = QStringView(format).mid(pos);
    for (const QString& e : dateElements())
        if (rest.left(e.size()).compare(e, Qt::CaseInsensitive) == 0) return e;
    return {};
}

// Month and day names as TO_CHAR writes them, in UTF-8, in each letter case an element may ask
// for (its spelling decides: MONTH, Month, month), MONTH and DAY padded with spaces to 9 and 13
// characters unless in fill mode, DY the first three letters of the day.
struct NameTexts {
    // The first index is the letter case as inLetterCase numbers it, the second the month minus
    // one.
    std::string month[3][12], monthPadded[3][12], monthAbbreviation[3][12];
    std::string day[3][7], dayPadded[3][7], dayAbbreviation[3][7];  // 0 = Sunday
};

// A name in the letter case asked for: 0 as stored (capitals), 1 a capital first letter and the
// rest small ("Segunda-feira"), 2 all small.
QString inLetterCase(const QString& name, int letterCase)
{
    if (letterCase == 0) return name;
    const QString small = name.toLower();
    return letterCase == 1 ? name.left(1) + small.mid(1) : small;
}

const NameTexts& nameTexts()
{
    // Built once, on the first call, so that DateMask::write only has to append ready bytes for
    // each value.
    static const NameTexts texts = [] {
        NameTexts t;
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 12; ++k) {
                const QString name = inLetterCase(monthNames()[k], c);
                t.month[c][k] = name.toStdString();
                // Padding is done on the QString, before the conversion to UTF-8, because the
                // width counts characters: MARÇO has five characters but six bytes, and padding
                // the bytes would leave it one space short.
                t.monthPadded[c][k] = name.leftJustified(9).toStdString();
                t.monthAbbreviation[c][k] = inLetterCase(monthAbbreviations()[k], c).toStdString();
            }
            for (int k = 0; k < 7; ++k) {
                const QString name = inLetterCase(dayNames()[k], c);
                t.day[c][k] = name.toStdString();
                t.dayPadded[c][k] = name.leftJustified(13).toStdString();
                // The three letters are cut before the case is applied, so 'Dy' gives "Seg" and
                // 'dy' gives "seg".
                t.dayAbbreviation[c][k] = inLetterCase(dayNames()[k].left(3), c).toStdString();
            }
        }
        return t;
    }();
    return texts;
}

// The letter case an element asks for by its spelling at pos: a small first letter asks for
// small letters; a capital followed by a small letter for initial capitals; else capitals.
int letterCaseAt(const QString& format, int pos)
{
    // Only the first two letters count: 'month' and 'mONTH' give 2, 'Month' gives 1, 'MONTH' and
    // 'MOnth' give 0. The caller passes the position of an element it has matched, so format[pos]
    // exists.
    if (format[pos].isLower()) return 2;
    return pos + 1 < format.size() && format[pos + 1].isLower() ? 1 : 0;
}

// A number's digits, with leading zeros up to `width` (0: none).
void putNumber(std::string& out, int value, int width)
{
    // Digits come out lowest first and are written back in reverse. Twelve places hold the ten
    // digits a 32-bit value can have.
    char digits[12];
    int n = 0;
    // Negating as unsigned also works for the smallest int, whose positive counterpart does not
    // fit in an int.
    unsigned v = value < 0 ? 0u - unsigned(value) : unsigned(value);
    // The body runs at least once, so that 0 gives the digit "0" rather than nothing.
    do {
        digits[n++] = char('0' + v % 10);
        v /= 10;
    } while (v != 0);
    if (value < 0) out += '-';
    // The width counts digits without the minus sign: -5 in width 2 becomes "-05".
    for (int k = n; k < width; ++k) out += '0';
    while (n > 0) out += digits[--n];
}

// Completes a two-digit year. Plain YY takes the current century. RR picks the century by halves:
// while the current year ends in 00 to 49, 49 means this century and 50 the previous one, so in
// 2024 they give 2049 and 1950. In the second half of a century, 00 to 49 mean the next century
// instead.
int fullYear(int twoDigits, bool rr)
{
    const int century = QDate::currentDate().year() / 100 * 100;
    if (!rr) return century + twoDigits;
    const int nowTwo = QDate::currentDate().year() % 100;
    if (twoDigits < 50) return (nowTwo < 50 ? century : century + 100) + twoDigits;
    return (nowTwo < 50 ? century - 100 : century) + twoDigits;
}

// The fields of a date being read. What the format or the text leaves out keeps its default, which
// is Oracle's rule: the current year and month, day 1, midnight.
struct DateParts {
    int year = QDate::currentDate().year();
    int month = QDate::currentDate().month();
    int day = 1;
    int hour = 0, minute = 0, second = 0;
    // Kept apart from the hour because the marker may come before or after it in the format;
    // parseDate combines the two once everything is read.
    int pm = -1;  // -1 unset, 0 AM, 1 PM
    bool twelveHour = false;  // read by HH or HH12
};

// Reads up to `maxDigits` digits at pos.
std::optional<int> readNumber(const QString& text, int& pos, int maxDigits)
{
    int start = pos;
    while (pos < text.size() && pos - start < maxDigits && text[pos].isDigit()) ++pos;
    // No digit at all leaves pos where it was and gives no value, which callers treat as a
    // mismatch. Fewer digits than maxDigits are accepted, so '5' is a valid DD.
    if (pos == start) return std::nullopt;
    return text.mid(start, pos - start).toInt();
}

// Looks for one of the names at pos, in any letter case, and moves pos past it. The result is the
// index in the list, so a month number is that plus one.
std::optional<int> readName(const QString& text, int& pos, const QStringList& names)
{
    for (int k = 0; k < names.size(); ++k)
        if (text.mid(pos, names[k].size()).compare(names[k], Qt::CaseInsensitive) == 0) {
            pos += names[k].size();
            return k;
        }
    return std::nullopt;
}

// A field read from the text must lie in its range, or the conversion fails with Oracle's error.
bool inRange(std::optional<int> v, int low, int high, const char* error, QString& message)
{
    // A missing number leaves the message empty; parseDate then reports the general mismatch
    // ORA-01861 instead of a range error.
    if (!v) return false;
    if (*v >= low && *v <= high) return true;
    message = QString::fromLatin1(error);
    return false;
}

// Reads one format element from the text at pos into p and moves pos past it. On false, error
// holds a message for a bad value or an element that cannot be read, and stays as it was when the
// text merely does not match.
bool readElement(const QString& element, const QString& text, int& pos, DateParts& p, QString& error)
{
    const QString e = element.toUpper();
    std::optional<int> v;
    if (e == "YYYY" || e == "SYYYY") {
        // Four digits as written: '24' is the year 24, as Oracle reads it.
        v = readNumber(text, pos, 4);
        if (v) p.year = *v;
        return inRange(v, 1, 9999, "ORA-01841: (full) year must be between -4713 and +9999, and not be 0", error);
    }
    if (e == "RRRR") {
        const int start = pos;
        v = readNumber(text, pos, 4);
        // The number of characters read decides, not the value: '24' is completed to a full year
        // by the RR rule, while '0024' stays the year 24.
        if (v && pos - start <= 2) *v = fullYear(*v, true);
        if (v) p.year = *v;
    } else if (e == "YY" || e == "RR") {
        v = readNumber(text, pos, 2);
        if (v) p.year = fullYear(*v, e == "RR");
    } else if (e == "MM") {
        v = readNumber(text, pos, 2);
        if (v) p.month = *v;
        return inRange(v, 1, 12, "ORA-01843: not a valid month", error);
    } else if (e == "MON" || e == "MONTH") {
        // Full names are tried before abbreviations, for MON as well as MONTH. The other way
        // round, 'MARÇO' would match MAR and leave 'ÇO' to fail against the rest of the format.
        v = readName(text, pos, monthNames());
        if (!v) v = readName(text, pos, monthAbbreviations());
        if (!v) error = QStringLiteral("ORA-01843: not a valid month");
        if (v) p.month = *v + 1;
    } else if (e == "DD") {
        v = readNumber(text, pos, 2);
        if (v) p.day = *v;
        // Only the widest range is checked here, as month and year may not have been read yet.
        // 31/02 passes and is refused by parseDate when it builds the date.
        return inRange(v, 1, 31, "ORA-01847: day of month must be between 1 and last day of month", error);
    } else if (e == "HH24") {
        v = readNumber(text, pos, 2);
        if (v) p.hour = *v;
        return inRange(v, 0, 23, "ORA-01850: hour must be between 0 and 23", error);
    } else if (e == "HH" || e == "HH12") {
        v = readNumber(text, pos, 2);
        if (v) p.hour = *v;
        // Tells parseDate that the hour was already limited to 1 to 12, so an AM or PM marker can
        // apply to it.
        if (v) p.twelveHour = true;
        return inRange(v, 1, 12, "ORA-01849: hour must be between 1 and 12", error);
    } else if (e == "MI") {
        v = readNumber(text, pos, 2);
        if (v) p.minute = *v;
        return inRange(v, 0, 59, "ORA-01851: minutes must be between 0 and 59", error);
    } else if (e == "SS") {
        v = readNumber(text, pos, 2);
        if (v) p.second = *v;
        return inRange(v, 0, 59, "ORA-01852: seconds must be between 0 and 59", error);
    } else if (e == "AM" || e == "PM") {
        // Either marker in the text is accepted whichever one the format names: 'HH:MI AM' also
        // reads '03:15 PM'.
        const QString marker = text.mid(pos, 2).toUpper();
        if (marker != "AM" && marker != "PM") return false;
        p.pm = marker == "PM" ? 1 : 0;
        pos += 2;
        return true;
    } else {
        // Elements that TO_CHAR can write but that are not read here, such as DAY, Q or WW, end up
        // in this branch.
        error = QStringLiteral("ORA-01821: date format not recognized (%1 in a date read from text)").arg(e);
        return false;
    }
    // Reached by the branches without a range check (RRRR, YY, RR, MON, MONTH), which fail only
    // when nothing could be read.
    return v.has_value();
}

} // namespace

QString OracleFormat::isoText(const QDateTime& dt)
{
    // By hand: this runs for every row a date function touches.
    const QDate d = dt.date();
    const QTime t = dt.time();
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                  t.second());
    return QString::fromLatin1(buf);
}

namespace {

// Digits at [pos, pos + count) as a number, or -1.
int digitsAt(const QString& t, qsizetype pos, int count)
{
    // Too few characters count as a failure like a non-digit does, so callers need not check the
    // length for each field.
    if (pos + count > t.size()) return -1;
    int v = 0;
    for (int k = 0; k < count; ++k) {
        const QChar c = t[pos + k];
        if (!c.isDigit()) return -1;
        v = v * 10 + c.digitValue();
    }
    return v;
}

} // namespace

// Reads YYYY-MM-DD, alone or followed by a space or T and HH:MI, optionally with :SS and a
// fraction that is dropped. '2024-03-05T14:30' gives 14:30:00. Anything else gives no value rather
// than an error, so it can be used to test whether a text is a date.
std::optional<QDateTime> OracleFormat::parseIso(const QString& input)
{
    const QString t = input.trimmed();
    // The length test must come first, as the separators are then read by fixed position.
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return std::nullopt;
    const QDate date(digitsAt(t, 0, 4), digitsAt(t, 5, 2), digitsAt(t, 8, 2));
    if (!date.isValid()) return std::nullopt;
    if (t.size() == 10) return OracleFormat::dateTime(date, QTime(0, 0));
    if ((t[10] != u' ' && t[10] != u'T') || t.size() < 16 || t[13] != u':') return std::nullopt;
    int second = 0;
    if (t.size() > 16) {
        // Seconds are all or nothing: once something follows the minutes it must be a colon and
        // two digits, so lengths 17 and 18 are refused.
        if (t[16] != u':' || t.size() < 19) return std::nullopt;
        second = digitsAt(t, 17, 2);
        if (t.size() > 19 && t[19] != u'.') return std::nullopt;
    }
    const QTime time(digitsAt(t, 11, 2), digitsAt(t, 14, 2), second);
    // This also catches time fields that digitsAt could not read, since its -1 is no valid hour,
    // minute or second.
    if (!time.isValid()) return std::nullopt;
    return OracleFormat::dateTime(date, time);
}

// For callers that need only the outcome; the reason for a failure is dropped.
std::optional<QDateTime> OracleFormat::parseDate(const QString& input, const QString& format)
{
    QString error;
    return parseDate(input, format, error);
}

// Walks format and text together, f in the one and pos in the other, then checks the fields as a
// whole. error should come in empty: a message already in it would be kept when the text simply
// does not match.
std::optional<QDateTime> OracleFormat::parseDate(const QString& input, const QString& format, QString& error)
{
    const QString text = input.trimmed();
    const QString kNoMatch = QStringLiteral("ORA-01861: literal does not match format string");
    DateParts p;
    int pos = 0;
    int f = 0;
    // Stops when either side runs out. Format elements left over keep their defaults, so
    // '05/03/2024' read by 'DD/MM/YYYY HH24:MI' is midnight; text left over is an error after the
    // loop.
    while (f < format.size() && pos < text.size()) {
        if (format[f] == u'"') {  // quoted text in the format is skipped in the input
            const qsizetype close = format.indexOf(u'"', f + 1);
            // As many input characters are skipped as the quotes enclose, without comparing them.
            // An unclosed quote reaches to the end of the format.
            const int len = int((close < 0 ? format.size() : close) - f - 1);
            pos += len;
            f += len + 2;
            continue;
        }
        const QString element = matchElement(format, f);
        if (element.isEmpty()) {  // punctuation: any run of non-alphanumerics matches it
            // Punctuation in the format may be missing from the text: 'DD/MM/YYYY' reads
            // '05032024', as each element stops at its own digit limit. A letter or digit that is
            // no element has no such freedom.
            if (text[pos].isLetterOrNumber()) {
                if (format[f].isLetterOrNumber()) return error = kNoMatch, std::nullopt;
            } else {
                while (pos < text.size() && !text[pos].isLetterOrNumber()) ++pos;
            }
            ++f;
            while (f < format.size() && !format[f].isLetterOrNumber() && format[f] != u'"') ++f;
            continue;
        }
        f += element.size();
        // Fill mode has no effect on reading, as numbers are accepted with or without leading
        // zeros anyway.
        if (element.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) continue;
        if (!readElement(element, text, pos, p, error)) {
            if (error.isEmpty()) error = kNoMatch;
            return std::nullopt;
        }
    }
    if (pos < text.size()) return error = kNoMatch, std::nullopt;  // text left over
    // An hour read by HH24 may still carry a marker as long as it is at most 12; '15 PM' is
    // refused.
    if (p.pm >= 0 && !p.twelveHour && p.hour > 12) return error = kNoMatch, std::nullopt;
    // 3 PM becomes 15 while 12 PM stays 12 (noon), and the next line turns 12 AM into 0
    // (midnight).
    if (p.pm == 1 && p.hour < 12) p.hour += 12;
    if (p.pm == 0 && p.hour == 12) p.hour = 0;
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second);
    // The fields were checked one by one, so what fails here is mostly their combination, such as
    // day 30 in February or day 29 in a common year.
    if (!date.isValid()) return error = QStringLiteral("ORA-01839: date not valid for month specified"), std::nullopt;
    if (!time.isValid()) return error = kNoMatch, std::nullopt;
    return OracleFormat::dateTime(date, time);
}

namespace {

// 0 to 99 in English words, in capitals ("TWENTY-FOUR").
QString spelledNumber(int n)
{
    // n must lie in 0 to 99, as it indexes these tables directly. The first two tens are empty
    // because numbers below 20 are taken from units.
    static const char* const units[] = {"ZERO", "ONE", "TWO", "THREE", "FOUR", "FIVE", "SIX", "SEVEN", "EIGHT", "NINE",
                                        "TEN", "ELEVEN", "TWELVE", "THIRTEEN", "FOURTEEN", "FIFTEEN", "SIXTEEN",
                                        "SEVENTEEN", "EIGHTEEN", "NINETEEN"};
    static const char* const tens[] = {"", "", "TWENTY", "THIRTY", "FORTY", "FIFTY", "SIXTY", "SEVENTY", "EIGHTY", "NINETY"};
    if (n < 20) return QLatin1String(units[n]);
    const QString ten = QLatin1String(tens[n / 10]);
    return n % 10 == 0 ? ten : ten + u'-' + QLatin1String(units[n % 10]);
}

// The year in words as TO_CHAR's YEAR writes it (always English): its centuries and its years
// apart (2024 TWENTY TWENTY-FOUR), whole thousands and their first years as thousands (2000 TWO
// THOUSAND, 2005 TWO THOUSAND FIVE), other whole centuries as hundreds (1900 NINETEEN HUNDRED).
std::string spelledYear(int year, int letterCase)
{
    // 2024 splits into 20 and 24. 2005 has a high part divisible by ten and a low part below ten,
    // hence TWO THOUSAND FIVE, while 2010 falls through to TWENTY TEN.
    const int high = year / 100, low = year % 100;
    QString words;
    if (high == 0) words = spelledNumber(low);
    else if (high % 10 == 0 && low < 10)
        words = spelledNumber(high / 10) + QStringLiteral(" THOUSAND") + (low ? u' ' + spelledNumber(low) : QString());
    else if (low == 0) words = spelledNumber(high) + QStringLiteral(" HUNDRED");
    else words = spelledNumber(high) + u' ' + spelledNumber(low);
    if (letterCase == 2) return words.toLower().toStdString();
    if (letterCase == 1) {
        // Initial capitals go to each word, including the one after a hyphen: "Twenty
        // Twenty-Four".
        words = words.toLower();
        for (qsizetype k = 0; k < words.size(); ++k)
            if (k == 0 || words[k - 1] == u' ' || words[k - 1] == u'-') words[k] = words[k].toUpper();
    }
    return words.toStdString();
}

} // namespace

// Turns the format into steps for write to replay. For example 'FMDD "de" Month' becomes the day
// in fill mode, the text " de " and the month name with an initial capital, which writes 5 March
// as "5 de Março".
DateMask::DateMask(const QString& format)
{
    QString literal;  // text to write as it stands, up to the next element
    // Pending literal text is flushed before the element so that the steps keep the order of the
    // format. Neighbouring literals, quoted or not, end up in one Text step.
    auto add = [&](Op op, bool fillMode, int letterCase = 0) {
        if (!literal.isEmpty()) steps_.push_back({Op::Text, false, literal.toStdString()});
        literal.clear();
        steps_.push_back({op, fillMode, {}, letterCase});
    };
    // FM makes no step of its own: it is a switch whose current state is copied into each step
    // added later, and a second FM turns padding back on.
    bool fillMode = false;
    int f = 0;
    while (f < format.size()) {
        if (format[f] == u'"') {
            // Quoted text is taken before any element is looked for; otherwise the D in "DE" would
            // be written as a weekday number. An unclosed quote takes the rest of the format.
            const qsizetype close = format.indexOf(u'"', f + 1);
            literal += format.mid(f + 1, (close < 0 ? format.size() : close) - f - 1);
            f = close < 0 ? int(format.size()) : int(close) + 1;
            continue;
        }
        const QString e = matchElement(format, f);
        if (e.isEmpty()) {
            literal += format[f++];
            continue;
        }
        // Must be read before f moves past the element. SYEAR asks again from its second letter,
        // because the case of the sign letter says nothing about the words: 'SYear' means initial
        // capitals.
        const int letterCase = letterCaseAt(format, f);
        f += int(e.size());
        if (e == "FM") fillMode = !fillMode;
        else if (e == "YYYY" || e == "RRRR" || e == "SYYYY") add(Op::Year4, fillMode);
        else if (e == "YYY") add(Op::Year3, fillMode);
        else if (e == "YY" || e == "RR") add(Op::Year2, fillMode);
        else if (e == "Y") add(Op::Year1, fillMode);
        else if (e == "MM") add(Op::Month, fillMode);
        else if (e == "MONTH") add(Op::MonthName, fillMode, letterCase);
        else if (e == "MON") add(Op::MonthAbbreviation, fillMode, letterCase);
        else if (e == "DD") add(Op::Day, fillMode);
        else if (e == "DDD") add(Op::DayOfYear, fillMode);
        else if (e == "D") add(Op::WeekDay, fillMode);
        else if (e == "DAY") add(Op::DayName, fillMode, letterCase);
        else if (e == "DY") add(Op::DayAbbreviation, fillMode, letterCase);
        else if (e == "HH24") add(Op::Hour24, fillMode);
        else if (e == "HH" || e == "HH12") add(Op::Hour12, fillMode);
        else if (e == "MI") add(Op::Minute, fillMode);
        else if (e == "SS") add(Op::Second, fillMode);
        else if (e == "AM" || e == "PM") add(Op::Meridiem, fillMode);
        else if (e == "Q") add(Op::Quarter, fillMode);
        else if (e == "WW") add(Op::WeekOfYear, fillMode);
        else if (e == "IW") add(Op::IsoWeek, fillMode);
        else if (e == "W") add(Op::WeekOfMonth, fillMode);
        else if (e == "J") add(Op::JulianDay, fillMode);
        else if (e == "SSSSS") add(Op::SecondOfDay, fillMode);
        else if (e == "YEAR" || e == "SYEAR") add(Op::YearSpelled, fillMode, e == "SYEAR" ? letterCaseAt(format, f - 4) : letterCase);
    }
    if (!literal.isEmpty()) steps_.push_back({Op::Text, false, literal.toStdString()});
}

// Appends to out without clearing it, so a caller can build a longer text or reuse one buffer.
void DateMask::write(const DateFields& d, std::string& out) const
{
    // The month also indexes the name tables below, so this test keeps those reads within their
    // bounds. Such a value writes nothing at all, not even the literal text.
    if (d.month < 1 || d.month > 12) return;  // not a date
    const NameTexts& names = nameTexts();
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 to match nameTexts.
    // Computed on demand, as few formats ask for it.
    auto weekDay = [&] { return QDate(d.year, d.month, d.day).dayOfWeek() % 7; };  // 0 = Sunday
    for (const Step& s : steps_) {
        switch (s.op) {
        case Op::Text: out += s.text; break;
        // Years keep their leading zeros even in fill mode, unlike months, days and times.
        case Op::Year4: putNumber(out, d.year, 4); break;
        case Op::Year3: putNumber(out, d.year % 1000, 3); break;
        case Op::Year2: putNumber(out, d.year % 100, 2); break;
        case Op::Year1: putNumber(out, d.year % 10, 0); break;
        case Op::Month: putNumber(out, d.month, s.fillMode ? 0 : 2); break;
        case Op::MonthName: out += (s.fillMode ? names.month : names.monthPadded)[s.letterCase][d.month - 1]; break;
        case Op::MonthAbbreviation: out += names.monthAbbreviation[s.letterCase][d.month - 1]; break;
        case Op::Day: putNumber(out, d.day, s.fillMode ? 0 : 2); break;
        case Op::DayOfYear: putNumber(out, QDate(d.year, d.month, d.day).dayOfYear(), s.fillMode ? 0 : 3); break;
        // Oracle's D counts from Sunday as 1, one more than the index used for the names.
        case Op::WeekDay: putNumber(out, weekDay() + 1, 0); break;
        case Op::DayName: out += (s.fillMode ? names.day : names.dayPadded)[s.letterCase][weekDay()]; break;
        case Op::DayAbbreviation: out += names.dayAbbreviation[s.letterCase][weekDay()]; break;
        case Op::Hour24: putNumber(out, d.hour, s.fillMode ? 0 : 2); break;
        // Midnight and noon both show as 12, and 13 shows as 1.
        case Op::Hour12: putNumber(out, d.hour % 12 == 0 ? 12 : d.hour % 12, s.fillMode ? 0 : 2); break;
        case Op::Minute: putNumber(out, d.minute, s.fillMode ? 0 : 2); break;
        case Op::Second: putNumber(out, d.second, s.fillMode ? 0 : 2); break;
        case Op::Meridiem: out += d.hour < 12 ? "AM" : "PM"; break;
        case Op::Quarter: putNumber(out, (d.month - 1) / 3 + 1, 0); break;
        // Weeks here start on the weekday of 1 January: days 1 to 7 are week 1, day 8 begins week
        // 2. W does the same within the month.
        case Op::WeekOfYear: putNumber(out, (QDate(d.year, d.month, d.day).dayOfYear() - 1) / 7 + 1, s.fillMode ? 0 : 2); break;
        // ISO weeks run Monday to Sunday and may belong to a neighbouring year: 30 December 2024
        // is in week 1.
        case Op::IsoWeek: putNumber(out, QDate(d.year, d.month, d.day).weekNumber(), s.fillMode ? 0 : 2); break;
        case Op::WeekOfMonth: putNumber(out, (d.day - 1) / 7 + 1, 0); break;
        case Op::JulianDay: putNumber(out, int(QDate(d.year, d.month, d.day).toJulianDay()), s.fillMode ? 0 : 7); break;
        // Seconds since midnight: 14:30:00 gives 52200.
        case Op::SecondOfDay: putNumber(out, d.hour * 3600 + d.minute * 60 + d.second, s.fillMode ? 0 : 5); break;
        case Op::YearSpelled: out += spelledYear(d.year, s.letterCase); break;
        }
    }
}

// The format is parsed anew on each call. An invalid date has month 0 in Qt, so it gives an empty
// text.
QString OracleFormat::formatDate(const QDateTime& dt, const QString& format)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    std::string out;
    DateMask(format).write({d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second()}, out);
    return QString::fromStdString(out);
}

// Returns 1 for Sunday to 7 for Saturday, as Oracle's D counts, or 0 when the name is not known.
int OracleFormat::weekDayNumber(const QString& input)
{
    const QString name = input.trimmed().toUpper();
    for (int k = 0; k < 7; ++k) {
        const QString& full = dayNames()[k];
        // Three spellings are accepted in any letter case: 'SEGUNDA-FEIRA', 'SEGUNDA' and 'SEG'
        // all give 2.
        if (name == full || name == full.section(u'-', 0, 0) || name == full.left(3)) return k + 1;
    }
    return 0;
}

// Reads a number written with the session's decimal character. Group characters are not accepted:
// with a decimal comma '1,5' gives 1.5, while '1.234,5' gives no value.
std::optional<double> OracleFormat::parseNumber(const QString& input, const NlsSettings& nls)
{
    QString text = input.trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (nls.decimal != u'.') {
        // This has to be tested before the replacement below, after which a point from the input
        // could not be told from the decimal character.
        if (text.contains(u'.')) return std::nullopt;  // the group character, or none of the session's
        text.replace(nls.decimal, u'.');
    }
    for (const QChar c : text)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E') return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

namespace {

// A finite, non-zero magnitude as its decimal form at 15 significant digits: the digits without
// trailing zeros and the power of ten of the first one.
struct DecimalForm {
    std::string digits;
    int exponent = 0;
};

// 0.00125 prints as 1.25000000000000e-03 and gives digits "125" and exponent -3. The argument must
// be finite, as the text of an infinity or NaN has no exponent to parse; callers sort those out
// first.
DecimalForm decimalForm(double magnitude)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", magnitude);  // d.ddddddddddddddde+XX
    DecimalForm f;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') f.digits += *p;
    f.exponent = std::atoi(p + 1);
    while (f.digits.size() > 1 && f.digits.back() == '0') f.digits.pop_back();
    return f;
}

} // namespace

// Rounds on the decimal digits, halves away from zero, or cuts them off when truncate is set. For
// 1.005 and 2 digits the mantissa is 100500000000000 and keep is 3; 100 is followed by a 5, so
// kept becomes 101 and "101e-2" is read back as 1.01. Negative digits round left of the point:
// 1250 with -2 gives 1300.
double OracleFormat::roundDecimal(double v, int digits, bool truncate)
{
    if (!std::isfinite(v) || v == 0) return v;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);  // -d.ddddddddddddddde+XX
    const char* p = buf;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string mantissa;
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(p + 1);
    // Computed as long long so that an extreme digits argument cannot overflow the sum.
    const long long keep = (long long)exponent + 1 + digits;  // significant digits kept
    // Nothing to round away, yet the result is still read back from the 15-digit text, which drops
    // binary noise beyond those digits.
    if (keep >= (long long)mantissa.size()) return std::strtod(buf, nullptr);
    // The first digit lies more than one place right of the last one kept, so the value cannot
    // round up: 0.04 to whole numbers is 0.
    if (keep < 0) return 0;
    // With keep at 0 no digit is kept, but the first one can still round up: 0.7 to whole numbers
    // starts from 0 and becomes 1.
    long long kept = keep == 0 ? 0 : std::stoll(mantissa.substr(0, size_t(keep)));
    if (!truncate && mantissa[size_t(keep)] >= '5') ++kept;
    // A carry needs no special care because kept is a plain integer: 9.99 to one decimal goes from
    // 99 to 100, and "100e-1" reads as 10.
    std::snprintf(buf, sizeof buf, "%s%llde%lld", negative ? "-" : "", kept, (long long)exponent + 1 - keep);
    return std::strtod(buf, nullptr);
}

int OracleFormat::decimalPlaces(double v)
{
    if (!std::isfinite(v) || v == 0) return 0;
    const DecimalForm f = decimalForm(std::fabs(v));
    // The last digit stands at power exponent - (count - 1), so 1.25 has 3 - 1 - 0 = 2 places. For
    // 1200 the digits are "12" with exponent 3, and the negative result becomes 0.
    return std::max(0, int(f.digits.size()) - 1 - f.exponent);
}

// Brings a value to the nearest double of its 15-digit decimal form, so that 0.1 + 0.2 compares
// equal to 0.3. Whole numbers below 1e15 already are that form and return at once.
double OracleFormat::decimalValue(double v)
{
    if (!std::isfinite(v) || v == 0 || (v == std::trunc(v) && std::fabs(v) < 1e15)) return v;
    // Most values by scaling: the 15 digits as a whole number, divided back by a power of ten
    // that a double holds exactly (a correctly rounded division, as strtod reads the digits).
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // The decimal places that put the value at 15 digits before the point. For 0.30000000000000004
    // the logarithm's floor is -1, so places is 15 and the scaled number rounds to
    // 300000000000000.
    const int places = 14 - int(std::floor(std::log10(std::fabs(v))));
    if (places >= 0 && places <= 22) {
        const double digits = std::nearbyint(v * kPowers[places]);
        // Rounding can carry into a sixteenth digit, as with the double just below 1. That case,
        // and magnitudes outside the power table, take the slower way through text.
        if (std::fabs(digits) < 1e15) return digits / kPowers[places];
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", v);
    return std::strtod(buf, nullptr);
}

// A number's text when no format is given. Like Oracle it writes no zero before the decimal
// character: 0.5 is ",5" with a decimal comma.
QString OracleFormat::numberText(double value, const NlsSettings& nls)
{
    // The bound keeps the cast to qint64 within range; infinities and NaN fail this test and are
    // handled next.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("~") : QStringLiteral("-~");  // Oracle's infinities
    const DecimalForm f = decimalForm(std::fabs(value));
    const int n = int(f.digits.size());
    std::string whole, fraction;
    if (f.exponent >= 0) {
        // The digits are split at the point: 1234.5 has digits 12345 and exponent 3, so four go to
        // whole and the rest to fraction. When the digits run out before the point, zeros fill up,
        // as for 1e20.
        whole = f.digits.substr(0, size_t(std::min(n, f.exponent + 1)));
        if (f.exponent + 1 > n) whole.append(size_t(f.exponent + 1 - n), '0');
        else fraction = f.digits.substr(size_t(f.exponent + 1));
    } else {
        // Below 1 the exponent tells how many zeros follow the point: 0.05 has exponent -2, hence
        // one zero before the 5.
        fraction = std::string(size_t(-f.exponent - 1), '0') + f.digits;
    }
    QString s = value < 0 ? QStringLiteral("-") : QString();
    // The 2 reserves room for the sign and the decimal character, whether or not both are used.
    // 1e70 would need 71 digits and becomes "1E+70".
    if (whole.size() + fraction.size() + 2 > 64) {  // scientific, as Oracle beyond 64 characters
        s += QChar::fromLatin1(f.digits[0]);
        if (n > 1) s += nls.decimal + QString::fromLatin1(f.digits.substr(1));
        return s + QStringLiteral("E%1%2").arg(f.exponent < 0 ? u'-' : u'+').arg(std::abs(f.exponent), 2, 10, QLatin1Char('0'));
    }
    s += QString::fromLatin1(whole);
    if (!fraction.empty()) s += nls.decimal + QString::fromLatin1(fraction);
    return s;
}

// Parses the format into flags and counts for write. It does not throw on a bad format but clears
// valid_, so callers must check valid() before writing.
NumberMask::NumberMask(const QString& formatIn)
{
    QString format = formatIn.toUpper();
    // Taken before any prefix is removed, as it is the number of # signs written on overflow:
    // '999' gives four. The two letters of FM are counted in and subtracted again in write.
    width_ = int(format.size()) + 1;
    fillMode_ = format.startsWith(QLatin1String("FM"));
    if (fillMode_) format.remove(0, 2);
    if (format == QLatin1String("RN")) {
        kind_ = Kind::Roman;
        // The letter case comes from the format as passed in, since the working copy is already in
        // capitals.
        romanLower_ = formatIn.endsWith(QLatin1String("rn"));
        return;
    }
    // Zeros, if any, then at least one X. hexDigits_ counts both, so '0XXX' has four digits.
    if (!format.isEmpty() && format.count(u'X') + format.count(u'0') == format.size() && format.endsWith(u'X')
        && !format.contains(QLatin1String("X0"))) {
        kind_ = Kind::Hex;
        hexDigits_ = int(format.size());
        hexZeros_ = format.startsWith(u'0');
        return;
    }
    // Signs come off before currency because they stand outside it: in '999LMI' the L is at the
    // end only once MI is gone. MI must also go before the character check below, which knows
    // neither letter.
    if (format.startsWith(u'S')) { leadingSign_ = true; format.remove(0, 1); }
    if (format.endsWith(QLatin1String("MI"))) { trailingMinus_ = true; format.chop(2); }
    else if (format.endsWith(u'S')) { trailingMinus_ = true; format.chop(1); }
    if (format.startsWith(u'L')) { leadingCurrency_ = true; format.remove(0, 1); }
    else if (format.endsWith(u'L')) { trailingCurrency_ = true; format.chop(1); }
    // Anything but digits, separators and currency is no element Oracle knows (B, V, EEEE, PR,
    // letters, blanks): refused rather than printed as it stands.
    for (const QChar c : format)
        if (!QStringView(u"90.,DGL$").contains(c)) valid_ = false;
    // D and the plain point share one count, so a valid format has a single decimal mark and the
    // search below cannot pick the wrong one.
    if (format.count(u'D') + format.count(u'.') > 1 || format.count(u'L') > 1) valid_ = false;
    qsizetype point = format.indexOf(u'D');
    if (point < 0) point = format.indexOf(u'.');
    const QString intFormat = point < 0 ? format : format.left(point);
    const QString fracFormat = point < 0 ? QString() : format.mid(point + 1);
    if (fracFormat.contains(u'L') || fracFormat.contains(u'G') || fracFormat.contains(u',')) valid_ = false;
    fracDigits_ = int(fracFormat.count(u'9') + fracFormat.count(u'0'));
    intSlots_ = int(intFormat.count(u'9') + intFormat.count(u'0'));
    // From the leftmost 0 rightwards every digit place is printed: '9099' shows 7 as 007 with a
    // blank before it. It is -1 when the format has no 0.
    firstZero_ = intFormat.indexOf(u'0');
    hasPoint_ = point >= 0;
    // D prints the session's decimal character, a plain point prints as a point.
    pointIsD_ = hasPoint_ && format[point] == u'D';
    fracHasZero_ = fracFormat.count(u'0') != 0;
    intFormat_ = intFormat.toStdU16String();
}

namespace {

// Copies the UTF-16 units as they are, without narrowing them, so a currency sign such as € is
// kept whole.
void appendLatin1(std::u16string& out, const QString& text)
{
    out.append(reinterpret_cast<const char16_t*>(text.utf16()), size_t(text.size()));
}

// Right-justified in `width` characters unless in fill mode.
void appendJustified(std::u16string& out, const QString& text, int width, bool fillMode)
{
    if (!fillMode && text.size() < width) out.append(size_t(width - text.size()), u' ');
    appendLatin1(out, text);
}

} // namespace

void NumberMask::writeHex(double value, std::u16string& out) const
{
    const double whole = OracleFormat::roundDecimal(value, 0);
    // The upper bound lies a little below 2 to the 64th, so the cast stays in range. Negative and
    // too large values, and NaN, leave digits empty and are written as # signs.
    QString digits = whole >= 0 && whole < 1.8e19 ? QString::number(static_cast<unsigned long long>(whole), 16).toUpper()
                                                   : QString();
    if (digits.isEmpty() || digits.size() > hexDigits_) {
        out.append(size_t(hexDigits_ + 1), u'#');
        return;
    }
    if (hexZeros_) digits = digits.rightJustified(hexDigits_, u'0');
    // One place more than the digits is reserved, as for a sign: 255 by 'XXXX' is three blanks and
    // FF.
    appendJustified(out, digits, hexDigits_ + 1, fillMode_);
}

void NumberMask::writeRoman(double value, std::u16string& out) const
{
    const double whole = OracleFormat::roundDecimal(value, 0);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!(whole >= 1 && whole <= 3999)) {
        out.append(15, u'#');
        return;
    }
    // Taking the largest amount first works because pairs such as CM and IV have entries of their
    // own: 1994 gives M, CM, XC, IV.
    static const std::pair<int, const char*> numerals[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"}, {100, "C"},
                                                           {90, "XC"}, {50, "L"}, {40, "XL"}, {10, "X"}, {9, "IX"},
                                                           {5, "V"}, {4, "IV"}, {1, "I"}};
    int rest = int(whole);
    QString text;
    for (const auto& [amount, numeral] : numerals)
        for (; rest >= amount; rest -= amount) text += QLatin1String(numeral);
    // 15 characters are enough for the longest numeral in range, 3888 as MMMDCCCLXXXVIII.
    appendJustified(out, romanLower_ ? text.toLower() : text, 15, fillMode_);
}

// Lays a value into the format: digits first, then the integer part filled from the right, the
// fraction, and last currency and sign. With decimal comma and group point, 1234.5 by '9G999D99'
// gives " 1.234,50", the leading blank standing for the plus sign.
void NumberMask::write(double value, const NlsSettings& nls, std::u16string& out) const
{
    if (kind_ == Kind::Hex) return writeHex(value, out);
    if (kind_ == Kind::Roman) return writeRoman(value, out);
    const bool negative = value < 0;
    // The value's digits with fracDigits_ decimals: a whole number by hand, any other by Qt.
    std::string intDigits, fracText;
    const double magnitude = std::fabs(value);
    if (magnitude == std::trunc(magnitude) && magnitude < 1e15) {
        auto whole = static_cast<unsigned long long>(magnitude);
        do {
            intDigits.insert(intDigits.begin(), char('0' + whole % 10));
            whole /= 10;
        } while (whole != 0);
        fracText.assign(size_t(fracDigits_), '0');
    } else {
        // Rounded in decimal first: 1.005 lies just below in binary, yet shows as 1,01.
        const bool rounds = OracleFormat::decimalPlaces(magnitude) > fracDigits_;
        // Qt rounds the binary value, so when decimals must be dropped roundDecimal does it first
        // and Qt only pads and prints.
        const QString fixed = QString::number(rounds ? OracleFormat::roundDecimal(magnitude, fracDigits_) : magnitude, 'f', fracDigits_);
        intDigits = fixed.section(u'.', 0, 0).toStdString();
        fracText = fixed.section(u'.', 1, 1).toStdString();
    }
    // This also lets a format without integer places, such as '.99', take values below 1: no
    // digits are left that would need a slot. A 0 in the format still prints its zero.
    if (intDigits == "0" && fracDigits_ > 0) intDigits.clear();  // .50, as Oracle writes it
    // Digits are not cut off on overflow: 1234 by '999' is written as "####".
    if (qsizetype(intDigits.size()) > intSlots_) {
        out.append(size_t(fillMode_ ? width_ - 2 : width_), u'#');
        return;
    }

    std::u16string text;  // built from the right, then turned round
    int digit = int(intDigits.size()) - 1;
    for (int k = int(intFormat_.size()) - 1; k >= 0; --k) {
        const char16_t c = intFormat_[size_t(k)];
        if (c == u'9' || c == u'0') {
            if (digit >= 0) text += char16_t(intDigits[size_t(digit--)]);
            else text += firstZero_ >= 0 && k >= firstZero_ ? u'0' : u' ';
        } else if (c == u'G' || c == u',') {
            // A separator is printed only with something to its left, a remaining digit or a
            // forced zero. 12 by '9G999' therefore shows blanks, not a lone group character.
            const bool digitsLeft = digit >= 0 || (firstZero_ >= 0 && k > firstZero_);
            text += digitsLeft ? (c == u'G' ? char16_t(nls.group.unicode()) : u',') : u' ';
        } else if (c == u'L') {
            // Appended last character first, since the whole text is reversed afterwards.
            for (qsizetype r = nls.currency.size() - 1; r >= 0; --r) text += char16_t(nls.currency[r].unicode());
        } else {
            // In a valid format only the dollar sign gets here, which prints as itself.
            text += c;
        }
    }
    std::reverse(text.begin(), text.end());
    // Fill mode drops trailing zeros of the fraction unless the format asks for them with a 0: 1.5
    // by 'FM999D99' is "1,5". The decimal character stays even when no decimals are left, so 2
    // gives "2,".
    if (fillMode_ && !fracHasZero_)
        while (!fracText.empty() && fracText.back() == '0') fracText.pop_back();
    if (hasPoint_) {
        text += pointIsD_ ? char16_t(nls.decimal.unicode()) : u'.';
        for (char c : fracText) text += char16_t(c);
    }
    // The sign takes the place just left of the first printed character.
    size_t firstPrinted = 0;
    while (firstPrinted < text.size() && text[firstPrinted] == u' ') ++firstPrinted;
    // Currency goes in before the sign and at the same place, so the sign, inserted next, ends up
    // to its left, as in "-R$12".
    if (leadingCurrency_) text.insert(firstPrinted, reinterpret_cast<const char16_t*>(nls.currency.utf16()), size_t(nls.currency.size()));
    if (leadingSign_) text.insert(firstPrinted, 1, negative ? u'-' : u'+');
    else if (!trailingMinus_) text.insert(firstPrinted, 1, negative ? u'-' : u' ');
    else text += negative ? u'-' : u' ';
    if (trailingCurrency_) appendLatin1(text, nls.currency);
    if (fillMode_) {
        // Trimming removes the blanks of unused digit places together with the one that stands for
        // a plus sign.
        const QStringView trimmed = QStringView(text).trimmed();
        out.append(trimmed.utf16(), size_t(trimmed.size()));
    } else {
        out += text;
    }
}

// The format is checked before anything is written, so an unknown one raises ORA-01481 whatever
// the value.
QString OracleFormat::formatNumber(double value, const QString& format, const NlsSettings& nls)
{
    std::u16string out;
    const NumberMask mask(format);
    if (!mask.valid()) throw error::OracleError::make(1481, error::Kind::InvalidValue, QStringLiteral("invalid number format model"), format);
    mask.write(value, nls, out);
    return QString::fromStdU16String(out);
}

} // namespace data::dialect
