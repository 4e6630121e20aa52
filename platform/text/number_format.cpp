#include "platform/text/number_format.h"

#include "platform/text/convert_error.h"

#include <QList>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <vector>

namespace text {

namespace {

// A non-negative number as decimal digit strings, already rounded.
struct Digits {
    QString integer;  // no leading zeros; empty for zero
    QString fraction; // exactly the number of decimals asked for
    bool isZero() const
    {
        return integer.isEmpty() && std::all_of(fraction.begin(), fraction.end(),
                                                [](QChar c) { return c == QLatin1Char('0'); });
    }
};

// Adds one unit in the last place of a string of decimal digits; returns false on overflow.
bool incrementDigits(QString& digits)
{
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return true;
        }
        digits[i] = QLatin1Char('0');
    }
    return false;
}

Digits roundedDigits(double absValue, int decimals)
{
    // 15 significant digits: what a double holds reliably, and what the platform's own
    // conversion rounds from.
    const QString e = QString::number(absValue, 'e', 14); // d.dddddddddddddde±XX
    const qsizetype ePos = e.indexOf(QLatin1Char('e'));
    const QString mantissa = e.left(1) + e.mid(2, ePos - 2);
    const int pointPos = e.mid(ePos + 1).toInt() + 1;

    QString intPart;
    QString fracPart;
    if (absValue == 0.0) {
        // nothing: zero has no significant digits
    } else if (pointPos <= 0) {
        fracPart = QString(-pointPos, QLatin1Char('0')) + mantissa;
    } else if (pointPos >= mantissa.size()) {
        intPart = mantissa + QString(pointPos - mantissa.size(), QLatin1Char('0'));
    } else {
        intPart = mantissa.left(pointPos);
        fracPart = mantissa.mid(pointPos);
    }

    if (fracPart.size() > decimals) {
        const bool up = fracPart[decimals] >= QLatin1Char('5');
        fracPart.truncate(decimals);
        if (up) {
            QString all = intPart + fracPart;
            if (!incrementDigits(all))
                all.prepend(QLatin1Char('1'));
            intPart = all.left(all.size() - decimals);
            fracPart = all.right(decimals);
        }
    }
    fracPart = fracPart.leftJustified(decimals, QLatin1Char('0'));
    while (!intPart.isEmpty() && intPart[0] == QLatin1Char('0'))
        intPart.remove(0, 1);
    return {intPart, fracPart};
}

QString groupThousands(const QString& digits, QChar separator)
{
    QString out;
    for (qsizetype k = 0; k < digits.size(); ++k) {
        out += digits[k];
        const qsizetype left = digits.size() - 1 - k;
        if (left > 0 && left % 3 == 0)
            out += separator;
    }
    return out;
}

QString plainNotation(double value, int decimals, bool thousands, const RegionalSettings& s)
{
    decimals = std::clamp(decimals, 0, 18);
    const Digits d = roundedDigits(std::fabs(value), decimals);
    QString integer = d.integer.isEmpty() ? QStringLiteral("0") : d.integer;
    if (thousands)
        integer = groupThousands(integer, s.thousandSeparator);
    QString out = (value < 0 && !d.isZero()) ? QStringLiteral("-") : QString();
    out += integer;
    if (decimals > 0)
        out += s.decimalSeparator + d.fraction;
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
    QString integer = d.integer;
    if (integer.size() < m.minIntegerDigits)
        integer = integer.rightJustified(m.minIntegerDigits, QLatin1Char('0'));
    QString fraction = d.fraction;
    while (fraction.size() > m.minDecimals && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);

    const qsizetype length = integer.size();
    auto emitIntegerDigits = [&](QString& out, qsizetype from, qsizetype to) {
        for (qsizetype k = std::max<qsizetype>(from, 0); k < to; ++k) {
            out += integer[k];
            const qsizetype left = length - 1 - k;
            if (m.thousands && left > 0 && left % 3 == 0)
                out += s.thousandSeparator;
        }
    };

    QString out;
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
            if (!fraction.isEmpty())
                out += s.decimalSeparator;
            break;
        case MaskToken::FractionDigit:
            if (fractionIndex < fraction.size())
                out += fraction[fractionIndex];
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

const ParsedMask& parsedMask(const QString& mask)
{
    thread_local ParsedMask last{QStringLiteral("\x01"), {}, {}};
    if (last.mask != mask || last.parsed.empty()) {
        last.mask = mask;
        last.sections = splitSections(mask);
        last.parsed.clear();
        for (const QString& section : std::as_const(last.sections))
            last.parsed.push_back(parseSection(section));
    }
    return last;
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
