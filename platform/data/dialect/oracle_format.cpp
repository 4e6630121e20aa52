#include "platform/data/dialect/oracle_format.h"

#include <QStringList>

#include <cmath>
#include <cstdio>

namespace data::dialect {
namespace {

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
    static const QStringList e = {"YYYY", "RRRR", "HH24", "HH12", "MONTH", "SYYYY", "YYY", "DDD", "DAY", "MON",
                                  "YY", "RR", "MM", "DD", "DY", "HH", "MI", "SS", "AM", "PM", "FM", "Q", "D", "Y"};
    return e;
}

QString matchElement(const QString& format, int pos)
{
    for (const QString& e : dateElements())
        if (format.mid(pos, e.size()).compare(e, Qt::CaseInsensitive) == 0) return e;
    return {};
}

// Month and day names follow the case of the element: MONTH, Month, month.
QString cased(const QString& name, const QString& element)
{
    if (element.size() > 1 && element[0].isUpper() && element[1].isLower()) return name.left(1) + name.mid(1).toLower();
    if (element[0].isLower()) return name.toLower();
    return name;
}

QString padded(int value, int width, bool fillMode)
{
    return fillMode ? QString::number(value) : QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}

int fullYear(int twoDigits, bool rr)
{
    const int century = QDate::currentDate().year() / 100 * 100;
    if (!rr) return century + twoDigits;
    const int nowTwo = QDate::currentDate().year() % 100;
    if (twoDigits < 50) return (nowTwo < 50 ? century : century + 100) + twoDigits;
    return (nowTwo < 50 ? century - 100 : century) + twoDigits;
}

struct DateParts {
    int year = QDate::currentDate().year();
    int month = QDate::currentDate().month();
    int day = 1;
    int hour = 0, minute = 0, second = 0;
    int pm = -1;  // -1 unset, 0 AM, 1 PM
};

// Reads up to `maxDigits` digits at pos.
std::optional<int> readNumber(const QString& text, int& pos, int maxDigits)
{
    int start = pos;
    while (pos < text.size() && pos - start < maxDigits && text[pos].isDigit()) ++pos;
    if (pos == start) return std::nullopt;
    return text.mid(start, pos - start).toInt();
}

std::optional<int> readName(const QString& text, int& pos, const QStringList& names)
{
    for (int k = 0; k < names.size(); ++k)
        if (text.mid(pos, names[k].size()).compare(names[k], Qt::CaseInsensitive) == 0) {
            pos += names[k].size();
            return k;
        }
    return std::nullopt;
}

bool readElement(const QString& element, const QString& text, int& pos, DateParts& p)
{
    const QString e = element.toUpper();
    std::optional<int> v;
    if (e == "YYYY" || e == "RRRR" || e == "SYYYY") {
        const int start = pos;
        v = readNumber(text, pos, 4);
        if (v && pos - start <= 2) *v = fullYear(*v, true);
        if (v) p.year = *v;
    } else if (e == "YY" || e == "RR") {
        v = readNumber(text, pos, 2);
        if (v) p.year = fullYear(*v, e == "RR");
    } else if (e == "MM") {
        v = readNumber(text, pos, 2);
        if (v) p.month = *v;
    } else if (e == "MON" || e == "MONTH") {
        v = readName(text, pos, monthNames());
        if (!v) v = readName(text, pos, monthAbbreviations());
        if (v) p.month = *v + 1;
    } else if (e == "DD") {
        v = readNumber(text, pos, 2);
        if (v) p.day = *v;
    } else if (e == "HH24" || e == "HH" || e == "HH12") {
        v = readNumber(text, pos, 2);
        if (v) p.hour = *v;
    } else if (e == "MI") {
        v = readNumber(text, pos, 2);
        if (v) p.minute = *v;
    } else if (e == "SS") {
        v = readNumber(text, pos, 2);
        if (v) p.second = *v;
    } else if (e == "AM" || e == "PM") {
        const QString marker = text.mid(pos, 2).toUpper();
        if (marker != "AM" && marker != "PM") return false;
        p.pm = marker == "PM" ? 1 : 0;
        pos += 2;
        return true;
    } else {
        return false;
    }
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

std::optional<QDateTime> OracleFormat::parseIso(const QString& input)
{
    const QString t = input.trimmed();
    if (t.size() < 10 || t[4] != u'-' || t[7] != u'-') return std::nullopt;
    const QDate date(digitsAt(t, 0, 4), digitsAt(t, 5, 2), digitsAt(t, 8, 2));
    if (!date.isValid()) return std::nullopt;
    if (t.size() == 10) return OracleFormat::dateTime(date, QTime(0, 0));
    if ((t[10] != u' ' && t[10] != u'T') || t.size() < 16 || t[13] != u':') return std::nullopt;
    int second = 0;
    if (t.size() > 16) {
        if (t[16] != u':' || t.size() < 19) return std::nullopt;
        second = digitsAt(t, 17, 2);
        if (t.size() > 19 && t[19] != u'.') return std::nullopt;
    }
    const QTime time(digitsAt(t, 11, 2), digitsAt(t, 14, 2), second);
    if (!time.isValid()) return std::nullopt;
    return OracleFormat::dateTime(date, time);
}

std::optional<QDateTime> OracleFormat::parseDate(const QString& input, const QString& format)
{
    const QString text = input.trimmed();
    DateParts p;
    int pos = 0;
    int f = 0;
    while (f < format.size() && pos < text.size()) {
        if (format[f] == u'"') {  // quoted text in the format is skipped in the input
            const qsizetype close = format.indexOf(u'"', f + 1);
            const int len = int((close < 0 ? format.size() : close) - f - 1);
            pos += len;
            f += len + 2;
            continue;
        }
        const QString element = matchElement(format, f);
        if (element.isEmpty()) {  // punctuation: any run of non-alphanumerics matches it
            if (text[pos].isLetterOrNumber()) {
                if (format[f].isLetterOrNumber()) return std::nullopt;
            } else {
                while (pos < text.size() && !text[pos].isLetterOrNumber()) ++pos;
            }
            ++f;
            while (f < format.size() && !format[f].isLetterOrNumber() && format[f] != u'"') ++f;
            continue;
        }
        f += element.size();
        if (element.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0) continue;
        if (!readElement(element, text, pos, p)) return std::nullopt;
    }
    if (pos < text.size()) return std::nullopt;  // text left over
    if (p.pm == 1 && p.hour < 12) p.hour += 12;
    if (p.pm == 0 && p.hour == 12) p.hour = 0;
    const QDate date(p.year, p.month, p.day);
    const QTime time(p.hour, p.minute, p.second);
    if (!date.isValid() || !time.isValid()) return std::nullopt;
    return OracleFormat::dateTime(date, time);
}

QString OracleFormat::formatDate(const QDateTime& dt, const QString& format)
{
    QString out;
    bool fillMode = false;
    const QDate d = dt.date();
    const QTime t = dt.time();
    int f = 0;
    while (f < format.size()) {
        if (format[f] == u'"') {
            const qsizetype close = format.indexOf(u'"', f + 1);
            out += format.mid(f + 1, (close < 0 ? format.size() : close) - f - 1);
            f = close < 0 ? int(format.size()) : int(close) + 1;
            continue;
        }
        const QString element = matchElement(format, f);
        if (element.isEmpty()) {
            out += format[f++];
            continue;
        }
        f += element.size();
        const QString e = element.toUpper();
        const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
        if (e == "FM") fillMode = !fillMode;
        else if (e == "YYYY" || e == "RRRR" || e == "SYYYY") out += padded(d.year(), 4, false);
        else if (e == "YYY") out += padded(d.year() % 1000, 3, false);
        else if (e == "YY" || e == "RR") out += padded(d.year() % 100, 2, false);
        else if (e == "Y") out += QString::number(d.year() % 10);
        else if (e == "MM") out += padded(d.month(), 2, fillMode);
        else if (e == "MONTH") {
            const QString name = cased(monthNames()[d.month() - 1], element);
            out += fillMode ? name : name.leftJustified(9);
        } else if (e == "MON") out += cased(monthAbbreviations()[d.month() - 1], element);
        else if (e == "DD") out += padded(d.day(), 2, fillMode);
        else if (e == "DDD") out += padded(d.dayOfYear(), 3, fillMode);
        else if (e == "D") out += QString::number(d.dayOfWeek() % 7 + 1);
        else if (e == "DAY") {
            const QString name = cased(dayNames()[d.dayOfWeek() % 7], element);
            out += fillMode ? name : name.leftJustified(13);
        } else if (e == "DY") out += cased(dayNames()[d.dayOfWeek() % 7].left(3), element);
        else if (e == "HH24") out += padded(t.hour(), 2, fillMode);
        else if (e == "HH" || e == "HH12") out += padded(hour12, 2, fillMode);
        else if (e == "MI") out += padded(t.minute(), 2, fillMode);
        else if (e == "SS") out += padded(t.second(), 2, fillMode);
        else if (e == "AM" || e == "PM") out += t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
        else if (e == "Q") out += QString::number((d.month() - 1) / 3 + 1);
    }
    return out;
}

std::optional<double> OracleFormat::parseNumber(const QString& input, const NlsSettings& nls)
{
    QString text = input.trimmed();
    if (text.isEmpty()) return std::nullopt;
    if (nls.decimal != u'.') {
        if (text.contains(nls.decimal)) {
            if (text.contains(u'.')) return std::nullopt;
            text.replace(nls.decimal, u'.');
        }
    }
    for (const QChar c : text)
        if (!c.isDigit() && c != u'.' && c != u'-' && c != u'+' && c != u'e' && c != u'E') return std::nullopt;
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok) return std::nullopt;
    return v;
}

QString OracleFormat::numberText(double value, const NlsSettings& nls)
{
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(qint64(value));
    // 15 significant digits round away binary noise (0.1 + 0.2 reads 0.3).
    QString s = QString::number(value, 'g', 15);
    if (s.contains(u'e')) s = QString::number(value, 'f', 15);
    if (s.contains(u'.')) {
        while (s.endsWith(u'0')) s.chop(1);
        if (s.endsWith(u'.')) s.chop(1);
    }
    if (s.startsWith(QLatin1String("0."))) s.remove(0, 1);
    else if (s.startsWith(QLatin1String("-0."))) s.remove(1, 1);
    s.replace(u'.', nls.decimal);
    return s;
}

QString OracleFormat::formatNumber(double value, const QString& formatIn, const NlsSettings& nls)
{
    QString format = formatIn.toUpper();
    const int width = int(format.size()) + 1;
    const bool fillMode = format.startsWith(QLatin1String("FM"));
    if (fillMode) format.remove(0, 2);
    bool leadingSign = false, trailingMinus = false;
    if (format.startsWith(u'S')) { leadingSign = true; format.remove(0, 1); }
    if (format.endsWith(QLatin1String("MI"))) { trailingMinus = true; format.chop(2); }
    else if (format.endsWith(u'S')) { trailingMinus = true; format.chop(1); }
    qsizetype point = format.indexOf(u'D');
    if (point < 0) point = format.indexOf(u'.');
    const QString intFormat = point < 0 ? format : format.left(point);
    const QString fracFormat = point < 0 ? QString() : format.mid(point + 1);
    const int fracDigits = int(fracFormat.count(u'9') + fracFormat.count(u'0'));
    const int intSlots = int(intFormat.count(u'9') + intFormat.count(u'0'));

    const bool negative = value < 0;
    const QString fixed = QString::number(std::fabs(value), 'f', fracDigits);
    QString intDigits = fixed.section(u'.', 0, 0);
    QString fracText = fixed.section(u'.', 1, 1);
    if (intDigits == "0" && fracDigits > 0) intDigits.clear();  // .50, as Oracle writes it
    if (intDigits.size() > intSlots) return QString(fillMode ? width - 2 : width, u'#');

    const qsizetype firstZero = intFormat.indexOf(u'0');
    QString intOut;
    int digit = int(intDigits.size()) - 1;
    for (int k = int(intFormat.size()) - 1; k >= 0; --k) {
        const QChar c = intFormat[k];
        if (c == u'9' || c == u'0') {
            if (digit >= 0) intOut.prepend(intDigits[digit--]);
            else intOut.prepend(firstZero >= 0 && k >= firstZero ? u'0' : u' ');
        } else if (c == u'G' || c == u',') {
            const bool digitsLeft = digit >= 0 || (firstZero >= 0 && k > firstZero);
            intOut.prepend(digitsLeft ? (c == u'G' ? nls.group : u',') : u' ');
        } else {
            intOut.prepend(c);
        }
    }
    if (fillMode && fracFormat.count(u'0') == 0)
        while (fracText.endsWith(u'0')) fracText.chop(1);
    QString out = intOut;
    if (point >= 0) out += (format[point] == u'D' ? nls.decimal : u'.') + fracText;
    // The sign takes the place just left of the first printed character.
    int firstPrinted = 0;
    while (firstPrinted < out.size() && out[firstPrinted] == u' ') ++firstPrinted;
    if (leadingSign) out.insert(firstPrinted, negative ? u'-' : u'+');
    else if (!trailingMinus) out.insert(firstPrinted, negative ? u'-' : u' ');
    else out += negative ? u'-' : u' ';
    if (fillMode) out = out.trimmed();
    return out;
}

} // namespace data::dialect
