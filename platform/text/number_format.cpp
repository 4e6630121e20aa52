#include "platform/text/number_format.h"

#include "platform/text/convert_error.h"

#include <QByteArray>
#include <QList>
#include <QLocale>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace text {

namespace {

// A non-negative number as decimal digits, already rounded: the integer digits (none for a value
// below one, no leading zeros) followed by exactly the number of decimals asked for, in one short
// string of ASCII digits, so that formatting a value does not allocate for them.
struct Digits {
    std::string all;
    std::size_t integerLength = 0;

    std::string_view integer() const { return std::string_view(all).substr(0, integerLength); }
    std::string_view fraction() const { return std::string_view(all).substr(integerLength); }
    bool isZero() const { return all.find_first_not_of('0') == std::string::npos; }
};

// Adds one unit in the last place of a string of decimal digits; returns false on overflow.
bool incrementDigits(std::string& digits)
{
    for (std::size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return true;
        }
        digits[i] = '0';
    }
    return false;
}

constexpr int kSignificantDigits = 15;

// The value's first 15 significant digits, rounded, without the zeros that end them, and the
// position of the decimal point relative to them (the point comes after `pointPos` of them).
struct Mantissa {
    char digits[kSignificantDigits];
    int count = 0;
    int pointPos = 0;

    // The digit at `index`; zero past the end and before the start.
    char at(long index) const { return index >= 0 && index < count ? digits[index] : '0'; }
};

// Reads "d.ddde±X": the digits, up to 15 of them, and the exponent; false for more digits.
bool readScientific(const char* text, const char* end, Mantissa& m)
{
    const char* p = text;
    for (; p < end && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (m.count == kSignificantDigits)
            return false;
        m.digits[m.count++] = *p;
    }
    int exponent = 0;
    if (p + 2 > end || std::from_chars(p + (p[1] == '+' ? 2 : 1), end, exponent).ec != std::errc())
        return false;
    m.pointPos = exponent + 1;
    while (m.count > 0 && m.digits[m.count - 1] == '0')
        --m.count;
    return true;
}

// The shortest text that reads back as the value is the 15-digit rounding itself whenever it
// has at most 15 digits: a double's spacing is finer than 15 digits', so the value lies within
// half a unit of the 15th digit from it. Only longer ones need the exact conversion.
bool shortestMantissa(double absValue, Mantissa& m)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, absValue, std::chars_format::scientific);
    return result.ec == std::errc() && readScientific(text, result.ptr, m);
}

// Amounts, weights and counts have a short decimal form, found without a conversion: N / 10^f
// is the double nearest to the decimal N·10^-f, so when it gives the value back that decimal
// reads back as the value and, of at most 15 digits, is the 15-digit rounding itself.
constexpr double kPowersOfTen[] = {1.0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6};
constexpr double kFifteenDigits = 1e15;

bool shortDecimalMantissa(double absValue, Mantissa& m)
{
    for (int f = 0; f < int(std::size(kPowersOfTen)); ++f) {
        const double scaled = std::nearbyint(absValue * kPowersOfTen[f]);
        if (!(scaled < kFifteenDigits))
            return false;
        if (scaled == 0.0 || scaled / kPowersOfTen[f] != absValue)
            continue;
        char text[kSignificantDigits];
        const auto result = std::to_chars(text, text + sizeof text, static_cast<unsigned long long>(scaled));
        m.count = int(result.ptr - text);
        std::copy(text, result.ptr, m.digits);
        m.pointPos = m.count - f;
        while (m.digits[m.count - 1] == '0')
            --m.count;
        return true;
    }
    return false;
}

Mantissa mantissaOf(double absValue)
{
    Mantissa m;
    if (shortDecimalMantissa(absValue, m))
        return m;
    // Subnormal numbers are coarser than 15 digits: they take the exact conversion.
    if (absValue >= std::numeric_limits<double>::min() && absValue <= std::numeric_limits<double>::max()
        && shortestMantissa(absValue, m))
        return m;
    // 15 significant digits: what a double holds reliably, and what the platform's own
    // conversion rounds from.
    m = Mantissa();
    const QByteArray e = QByteArray::number(absValue, 'e', kSignificantDigits - 1); // d.dddddddddddddde±XX
    readScientific(e.constData(), e.constData() + e.size(), m);
    return m;
}

Digits roundedDigits(double absValue, int decimals)
{
    Digits d;
    if (absValue == 0.0) { // zero has no significant digits
        d.all.assign(std::size_t(decimals), '0');
        return d;
    }
    const Mantissa m = mantissaOf(absValue);
    // Digit j of the result is the mantissa's digit j - shift: a value below one starts with the
    // zeros after the point.
    const long integerLength = std::max(m.pointPos, 0);
    const long shift = integerLength - m.pointPos;
    const long length = integerLength + decimals;
    d.all.resize(std::size_t(length));
    for (long j = 0; j < length; ++j)
        d.all[std::size_t(j)] = m.at(j - shift);
    d.integerLength = std::size_t(integerLength);
    if (m.at(length - shift) >= '5' && !incrementDigits(d.all)) {
        d.all.insert(d.all.begin(), '1');
        ++d.integerLength;
    }
    return d;
}

// Writes digits at `out`, with the thousands separator between groups of three when asked.
QChar* writeGrouped(QChar* out, std::string_view digits, bool thousands, QChar separator)
{
    for (std::size_t k = 0; k < digits.size(); ++k) {
        *out++ = QLatin1Char(digits[k]);
        const std::size_t left = digits.size() - 1 - k;
        if (thousands && left > 0 && left % 3 == 0)
            *out++ = separator;
    }
    return out;
}

QChar* writeDigits(QChar* out, std::string_view digits)
{
    for (const char c : digits)
        *out++ = QLatin1Char(c);
    return out;
}

QString plainNotation(double value, int decimals, bool thousands, const RegionalSettings& s)
{
    decimals = std::clamp(decimals, 0, 18);
    const Digits d = roundedDigits(std::fabs(value), decimals);
    const std::string_view integer = d.integerLength == 0 ? std::string_view("0") : d.integer();
    QString out(qsizetype(integer.size() + integer.size() / 3 + d.fraction().size() + 2), Qt::Uninitialized);
    QChar* end = out.data();
    if (value < 0 && !d.isZero())
        *end++ = QLatin1Char('-');
    end = writeGrouped(end, integer, thousands, s.thousandSeparator);
    if (decimals > 0) {
        *end++ = s.decimalSeparator;
        end = writeDigits(end, d.fraction());
    }
    out.resize(end - out.constData());
    return out;
}

// One section of a mask, read once into what formatting needs.
struct MaskToken {
    enum Kind { Literal, IntegerDigit, FractionDigit, Point } kind;
    QString literal;
};

struct MaskSection {
    std::vector<MaskToken> tokens;
    qsizetype literalLength = 0; // the characters of every literal together
    int integerPlaceholders = 0;
    int minIntegerDigits = 0;
    int maxDecimals = 0;
    int minDecimals = 0;
    bool thousands = false;
    bool hasPoint = false;
};

QStringList splitSections(const QString& mask)
{
    QStringList sections{QString()};
    QChar quote;
    for (QChar c : mask) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.append(QString());
            continue;
        }
        sections.last() += c;
    }
    return sections;
}

MaskSection parseSection(const QString& section)
{
    MaskSection m;
    int firstIntegerZero = -1;
    int lastFractionZero = -1;
    auto addLiteral = [&m](const QString& text) {
        m.literalLength += text.size();
        if (!m.tokens.empty() && m.tokens.back().kind == MaskToken::Literal)
            m.tokens.back().literal += text;
        else
            m.tokens.push_back(MaskToken{MaskToken::Literal, text});
    };
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype end = section.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? section.size() : end;
            addLiteral(section.mid(i + 1, stop - i - 1));
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (m.hasPoint) {
                if (c == QLatin1Char('0'))
                    lastFractionZero = m.maxDecimals;
                ++m.maxDecimals;
                m.tokens.push_back(MaskToken{MaskToken::FractionDigit, {}});
            } else {
                if (c == QLatin1Char('0') && firstIntegerZero < 0)
                    firstIntegerZero = m.integerPlaceholders;
                ++m.integerPlaceholders;
                m.tokens.push_back(MaskToken{MaskToken::IntegerDigit, {}});
            }
        } else if (c == QLatin1Char('.')) {
            if (!m.hasPoint) {
                m.hasPoint = true;
                m.tokens.push_back(MaskToken{MaskToken::Point, {}});
            }
        } else if (c == QLatin1Char(',')) {
            m.thousands = true;
        } else {
            addLiteral(QString(c));
        }
    }
    m.minIntegerDigits = firstIntegerZero < 0 ? 0 : m.integerPlaceholders - firstIntegerZero;
    m.minDecimals = lastFractionZero + 1;
    return m;
}

// Fills a section with the digits: `minus` puts a '-' before everything.
QString applySection(const MaskSection& m, const Digits& d, bool minus, const RegionalSettings& s)
{
    // The integer digits, with the zeros the mask's '0' placeholders add in front of them.
    const std::string_view digits = d.integer();
    const qsizetype length = std::max(qsizetype(digits.size()), qsizetype(m.minIntegerDigits));
    const qsizetype padding = length - qsizetype(digits.size());
    auto integerDigit = [&](qsizetype k) { return k < padding ? '0' : digits[std::size_t(k - padding)]; };
    std::string_view fraction = d.fraction();
    while (fraction.size() > std::size_t(m.minDecimals) && fraction.back() == '0')
        fraction.remove_suffix(1);

    // Each integer digit is written once at most, the point once.
    QString out(m.literalLength + length + length / 3 + qsizetype(fraction.size()) + 2, Qt::Uninitialized);
    QChar* end = out.data();
    if (minus)
        *end++ = QLatin1Char('-');
    auto emitIntegerDigits = [&](qsizetype from, qsizetype to) {
        for (qsizetype k = std::max<qsizetype>(from, 0); k < to; ++k) {
            *end++ = QLatin1Char(integerDigit(k));
            const qsizetype left = length - 1 - k;
            if (m.thousands && left > 0 && left % 3 == 0)
                *end++ = s.thousandSeparator;
        }
    };

    int integerIndex = 0;
    int fractionIndex = 0;
    bool integerDone = false;
    for (const MaskToken& t : m.tokens) {
        switch (t.kind) {
        case MaskToken::Literal:
            end = std::copy(t.literal.cbegin(), t.literal.cend(), end);
            break;
        case MaskToken::IntegerDigit: {
            // Placeholders are aligned to the right end of the digits; the first one takes
            // every digit the mask has no room for.
            const qsizetype shift = m.integerPlaceholders - length;
            const qsizetype to = integerIndex - shift + 1;
            const qsizetype from = integerIndex == 0 ? 0 : to - 1;
            if (to > 0)
                emitIntegerDigits(from, to);
            ++integerIndex;
            break;
        }
        case MaskToken::Point:
            // A mask without integer placeholders still shows the integer digits, before the point.
            if (m.integerPlaceholders == 0 && !integerDone) {
                emitIntegerDigits(0, length);
                integerDone = true;
            }
            if (!fraction.empty())
                *end++ = s.decimalSeparator;
            break;
        case MaskToken::FractionDigit:
            if (std::size_t(fractionIndex) < fraction.size())
                *end++ = QLatin1Char(fraction[std::size_t(fractionIndex)]);
            ++fractionIndex;
            break;
        }
    }
    out.resize(end - out.constData());
    return out;
}

// A mask read into its sections once; a report formats many values by the same few masks.
struct ParsedMask {
    QString mask;
    std::vector<MaskSection> sections;
    bool general = false;      // the empty mask
    bool ownNegative = false;  // a second section that is not empty
    bool ownZero = false;      // a third section that is not empty
};

ParsedMask parseMask(const QString& mask)
{
    const QStringList sections = splitSections(mask);
    ParsedMask read;
    read.mask = mask;
    for (const QString& section : sections)
        read.sections.push_back(parseSection(section));
    read.general = sections.size() == 1 && sections[0].isEmpty();
    read.ownNegative = sections.size() >= 2 && !sections[1].isEmpty();
    read.ownZero = sections.size() >= 3 && !sections[2].isEmpty();
    return read;
}

// The masks read last: a page alternates among a handful of them. A mask not among them takes
// the place of the one read longest ago; the others stay where they are.
constexpr std::size_t kParsedMaskCache = 8;

const ParsedMask& parsedMask(const QString& mask)
{
    thread_local std::array<ParsedMask, kParsedMaskCache> recent;
    thread_local std::size_t used = 0;
    thread_local std::size_t oldest = 0;
    for (std::size_t i = 0; i < used; ++i)
        if (recent[i].mask == mask)
            return recent[i];
    const std::size_t slot = used < kParsedMaskCache ? used++ : std::exchange(oldest, (oldest + 1) % kParsedMaskCache);
    recent[slot] = parseMask(mask);
    return recent[slot];
}

} // namespace

QString formatFloat(const QString& mask, double value, const RegionalSettings& s)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : (value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
    const ParsedMask& p = parsedMask(mask);
    if (p.general)
        return formatGeneral(value, s);

    const MaskSection& chosen = (value < 0 && p.ownNegative) ? p.sections[1] : p.sections[0];
    const Digits digits = roundedDigits(std::fabs(value), chosen.maxDecimals);
    if (value == 0.0 || digits.isZero()) {
        const MaskSection& zero = p.ownZero ? p.sections[2] : p.sections[0];
        return applySection(zero, roundedDigits(0.0, zero.maxDecimals), false, s);
    }
    return applySection(chosen, digits, value < 0 && !p.ownNegative, s);
}

QString formatFixed(double value, int decimals, const RegionalSettings& s)
{
    return plainNotation(value, decimals, false, s);
}

QString formatNumber(double value, int decimals, const RegionalSettings& s)
{
    return plainNotation(value, decimals, true, s);
}

QString formatGeneral(double value, const RegionalSettings& s)
{
    QString out = QString::number(value, 'g', 15);
    out.replace(QLatin1Char('.'), s.decimalSeparator);
    return out;
}

std::optional<double> tryParseNumber(const QString& input, const RegionalSettings& s)
{
    const QString t = input.trimmed();
    QString canonical;
    qsizetype i = 0;
    auto digitsFrom = [&t, &canonical](qsizetype& pos) {
        const qsizetype start = pos;
        while (pos < t.size() && t[pos].isDigit() && t[pos].unicode() < 128)
            canonical += t[pos++];
        return pos - start;
    };
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        canonical += t[i++];
    qsizetype mantissaDigits = digitsFrom(i);
    if (i < t.size() && t[i] == s.decimalSeparator) {
        canonical += QLatin1Char('.');
        ++i;
        mantissaDigits += digitsFrom(i);
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < t.size() && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        canonical += QLatin1Char('e');
        ++i;
        if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            canonical += t[i++];
        if (digitsFrom(i) == 0)
            return std::nullopt;
    }
    if (i != t.size())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(canonical, &ok);
    if (!ok)
        return std::nullopt;
    return v;
}

double parseNumber(const QString& text, const RegionalSettings& s)
{
    if (auto v = tryParseNumber(text, s))
        return *v;
    throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
}

std::optional<int> tryParseInteger(const QString& input)
{
    const QString t = input.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    if (i == t.size())
        return std::nullopt;
    for (qsizetype k = i; k < t.size(); ++k)
        if (t[k] < QLatin1Char('0') || t[k] > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

int parseInteger(const QString& text)
{
    if (auto v = tryParseInteger(text))
        return *v;
    throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace text
