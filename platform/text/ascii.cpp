/*
 * Upper-cases a copy by character range, so the result does not depend on the locale.
 */
#include "platform/text/ascii.h"

namespace text {

QString upperAscii(const QString& value)
{
    QString out = value;
    for (QChar& c : out)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    return out;
}

} // namespace text
