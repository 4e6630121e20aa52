#include "platform/text/number_format.h"

#include "platform/text/convert_error.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace text {

namespace {

// A non-negative number as decimal digit strings, already rounded. Short strings of ASCII
// digits: a value is formatted without allocating for them.
struct Digits {
    std::string integer;  // no leading zeros; empty for zero
    std::string fraction; // exactly the number of decimals asked for
    bool isZero() const
    {
        return integer.empty() && std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    }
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

constexpr std::size_t kSignificantDigits = 15;

// The value's first 15 significant digits, rounded, and the position of the decimal point
// relative to them (the point comes after `pointPos` of them).
struct Mantissa {
    std::string digits;
    int pointPos = 0;
};

// The shortest text that reads back as the value is the 15-digit rounding itself whenever it
// has at most 15 digits: a double's spacing is finer than 15 digits', so the value lies within
// half a unit of the 15th digit from it. Only longer ones need the exact conversion.
bool shortestMantissa(double absValue, Mantissa& m)
{
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, absValue, std::chars_format::scientific);
    if (result.ec != std::errc())
        return false;
    const char* p = text;
    for (; p < result.ptr && *p != 'e'; ++p) {
        if (*p == '.')
            continue;
        if (m.digits.size() == kSignificantDigits)
            return false;
        m.digits += *p;
    }
    m.digits.resize(kSignificantDigits, '0');
    int exponent = 0;
    if (p + 2 > result.ptr || std::from_chars(p + (p[1] == '+' ? 2 : 1), result.ptr, exponent).ec != std::errc())
        return false;
    m.pointPos = exponent + 1;
    return true;
}

Mantissa mantissaOf(double absValue)
{
    Mantissa m;
    // Subnormal numbers are coarser than 15 digits: they take the exact conversion.
    if (absValue >= std::numeric_limits<double>::min() && absValue <= std::numeric_limits<double>::max()
        && shortestMantissa(absValue, m))
        return m;
    // 15 significant digits: what a double holds reliably, and what the platform's own
    // conversion rounds from.
    const QString e = QString::number(absValue, 'e', int(kSignificantDigits) - 1); // d.dddddddddddddde±XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    m.digits = (e.left(1) + e.mid(2, ePos - 2)).toStdString();
    m.pointPos = e.mid(ePos + 1).toInt() + 1;
    return m;
}

Digits roundedDigits(double absValue, int decimals)
{
    if (absValue == 0.0) // zero has no significant digits
        return {{}, std::string(std::size_t(decimals), '0')};
    const Mantissa m = mantissaOf(absValue);
    const std::string_view mantissa = m.digits;
    const int pointPos = m.pointPos;

    Digits d;
    if (pointPos <= 0) {
        d.fraction.assign(std::size_t(-pointPos), '0');
        d.fraction += mantissa;
    } else if (pointPos >= int(mantissa.size())) {
        d.integer = mantissa;
        d.integer.append(std::size_t(pointPos) - mantissa.size(), '0');
    } else {
        d.integer = mantissa.substr(0, std::size_t(pointPos));
        d.fraction = mantissa.substr(std::size_t(pointPos));
    }

    if (d.fraction.size() > std::size_t(decimals)) {
        const bool up = d.fraction[std::size_t(decimals)] >= '5';
        d.fraction.resize(std::size_t(decimals));
        if (up) {
            std::string all = d.integer + d.fraction;
            if (!incrementDigits(all))
                all.insert(all.begin(), '1');
            d.integer = all.substr(0, all.size() - std::size_t(decimals));
            d.fraction = all.substr(all.size() - std::size_t(decimals));
        }
    }
    if (d.fraction.size() < std::size_t(decimals))
        d.fraction.append(std::size_t(decimals) - d.fraction.size(), '0');
    const std::size_t firstNonZero = d.integer.find_first_not_of('0');
    d.integer.erase(0, firstNonZero == std::string::npos ? d.integer.size() : firstNonZero);
    return d;
}

void appendDigits(QString& out, std::string_view digits)
{
    for (const char c : digits)
        out += QLatin1Char(c);
}

void appendGrouped(QString& out, std::string_view digits, QChar separator)
{
    for (std::size_t k = 0; k < digits.size(); ++k) {
        out += QLatin1Char(digits[k]);
        const std::size_t left = digits.size() - 1 - k;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
}

QString plainNotation(double value, int decimals, bool thousands, const RegionalSettings& s)
{
    decimals = std::clamp(decimals, 0, 18);
    const Digits d = roundedDigits(std::fabs(value), decimals);
    const std::string_view integer = d.integer.empty() ? std::string_view("0") : std::string_view(d.integer);
    QString out;
    out.reserve(qsizetype(integer.size() + integer.size() / 3 + d.fraction.size() + 2));
    if (value < 0 && !d.isZero())
        out += QLatin1Char('-');
    if (thousands)
        appendGrouped(out, integer, s.thousandSeparator);
    else
        appendDigits(out, integer);
    if (decimals > 0) {
        out += s.decimalSeparator;
        appendDigits(out, d.fraction);
    }
    return out;
}

// One section of a mask, read once into what formatting needs.
struct MaskToken {
    enum Kind { Literal, IntegerDigit, FractionDigit, Point } kind;
    QString literal;
};

struct MaskSection {
    std::vector<MaskToken> tokens;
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

QString applySection(const MaskSection& m, const Digits& d, const RegionalSettings& s)
{
    std::string integer = d.integer;
    if (integer.size() < std::size_t(m.minIntegerDigits))
        integer.insert(0, std::size_t(m.minIntegerDigits) - integer.size(), '0');
    std::string_view fraction = d.fraction;
    while (fraction.size() > std::size_t(m.minDecimals) && fraction.back() == '0')
        fraction.remove_suffix(1);

    const qsizetype length = qsizetype(integer.size());
    auto emitIntegerDigits = [&](QString& out, qsizetype from, qsizetype to) {
        for (qsizetype k = std::max<qsizetype>(from, 0); k < to; ++k) {
            out += QLatin1Char(integer[std::size_t(k)]);
            const qsizetype left = length - 1 - k;
            if (m.thousands && left > 0 && left % 3 == 0)
                out += s.thousandSeparator;
        }
    };

    QString out;
    out.reserve(length + length / 3 + qsizetype(fraction.size()) + 8);
    int integerIndex = 0;
    int fractionIndex = 0;
    bool integerDone = false;
    // A mask without integer placeholders still shows the integer digits, before the point.
    auto flushIntegerWithoutPlaceholders = [&] {
        if (m.integerPlaceholders == 0 && !integerDone) {
            emitIntegerDigits(out, 0, length);
            integerDone = true;
        }
    };
    for (const MaskToken& t : m.tokens) {
        switch (t.kind) {
        case MaskToken::Literal:
            out += t.literal;
            break;
        case MaskToken::IntegerDigit: {
            // Placeholders are aligned to the right end of the digits; the first one takes
            // every digit the mask has no room for.
            const qsizetype shift = m.integerPlaceholders - length;
            const qsizetype to = integerIndex - shift + 1;
            const qsizetype from = integerIndex == 0 ? 0 : to - 1;
            if (to > 0)
                emitIntegerDigits(out, from, to);
            ++integerIndex;
            break;
        }
        case MaskToken::Point:
            flushIntegerWithoutPlaceholders();
            if (!fraction.empty())
                out += s.decimalSeparator;
            break;
        case MaskToken::FractionDigit:
            if (std::size_t(fractionIndex) < fraction.size())
                out += QLatin1Char(fraction[std::size_t(fractionIndex)]);
            ++fractionIndex;
            break;
        }
    }
    return out;
}

// A mask read into its sections once; a report formats many values by the same few masks.
struct ParsedMask {
    QString mask;
    QStringList sections;
    std::vector<MaskSection> parsed;
};

// The masks read last, most recent first: a page alternates among a handful of them.
constexpr std::size_t kParsedMaskCache = 8;

const ParsedMask& parsedMask(const QString& mask)
{
    thread_local std::vector<ParsedMask> recent;
    for (auto it = recent.begin(); it != recent.end(); ++it) {
        if (it->mask == mask) {
            if (it != recent.begin())
                std::rotate(recent.begin(), it, it + 1);
            return recent.front();
        }
    }
    ParsedMask read{mask, splitSections(mask), {}};
    for (const QString& section : std::as_const(read.sections))
        read.parsed.push_back(parseSection(section));
    if (recent.size() == kParsedMaskCache)
        recent.pop_back();
    recent.insert(recent.begin(), std::move(read));
    return recent.front();
}

} // namespace

QString formatFloat(const QString& mask, double value, const RegionalSettings& s)
{
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : (value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
    const ParsedMask& p = parsedMask(mask);
    const QStringList& sections = p.sections;
    if (sections[0].isEmpty() && sections.size() == 1)
        return formatGeneral(value, s);

    const double absValue = std::fabs(value);
    const bool ownNegative = sections.size() >= 2 && !sections[1].isEmpty();
    const MaskSection& chosen = (value < 0 && ownNegative) ? p.parsed[1] : p.parsed[0];

    const Digits digits = roundedDigits(absValue, chosen.maxDecimals);
    if (value == 0.0 || digits.isZero()) {
        const bool ownZero = sections.size() >= 3 && !sections[2].isEmpty();
        const MaskSection& zero = ownZero ? p.parsed[2] : p.parsed[0];
        return applySection(zero, roundedDigits(0.0, zero.maxDecimals), s);
    }
    const QString body = applySection(chosen, digits, s);
    return (value < 0 && !ownNegative) ? QLatin1Char('-') + body : body;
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
