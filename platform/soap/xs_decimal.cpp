/*
 * Builds decimals from text or from a double. Both routes end in canonical(), so equal numbers
 * written differently hold the same text, and fromDouble() reuses the checks of fromString().
 */
#include "platform/soap/xs_decimal.h"

#include <cmath>
#include <stdexcept>

namespace soap {

namespace {

// Expects digits only. "007" and "500" become "7.5"; an empty integer part becomes "0".
QString canonical(bool negative, QString integer, QString fraction)
{
    while (integer.size() > 1 && integer.front() == u'0')
        integer.remove(0, 1);
    if (integer.isEmpty())
        integer = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    QString text = fraction.isEmpty() ? integer : integer + u'.' + fraction;
    // Zero carries no sign: "-0.00" has shrunk to "0" by now.
    if (negative && text != u"0")
        text.prepend(u'-');
    return text;
}

bool allDigits(QStringView s)
{
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

XsDecimal XsDecimal::fromString(const QString& text)
{
    QStringView s = QStringView(text).trimmed();
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    const qsizetype dot = s.indexOf(u'.');
    const QStringView integer = dot < 0 ? s : s.left(dot);
    const QStringView fraction = dot < 0 ? QStringView() : s.mid(dot + 1);
    // Digits on one side of the point are enough, so "5." and ".5" pass but "." does not. A second
    // point lands in the fraction and fails the digit check.
    if ((integer.isEmpty() && fraction.isEmpty()) || !allDigits(integer) || !allDigits(fraction))
        throw std::invalid_argument("not an XML Schema decimal: " + text.toStdString());
    return XsDecimal(canonical(negative, integer.toString(), fraction.toString()));
}

XsDecimal XsDecimal::fromDouble(double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("a decimal must be finite");
    // The shortest 'g' text that reads back as the same double avoids 0.1000000000000001;
    // large or tiny values fall back to fixed notation, since XML decimals have no exponent.
    for (int precision = 1; precision <= 17; ++precision) {
        // 100 already matches at precision 1 as "1e+02", so it is rewritten in fixed notation and
        // canonical() trims it to "100".
        const QString candidate = QString::number(value, 'g', precision);
        if (candidate.toDouble() == value)
            return fromString(candidate.contains(u'e') ? QString::number(value, 'f', 17) : candidate);
    }
    const QString text = QString::number(value, 'f', 17);
    return fromString(text);
}

} // namespace soap
