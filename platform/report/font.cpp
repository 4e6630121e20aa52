/*
 * Turns a layout's font description into a QFont: resolveFamily picks the family, and toQFont adds
 * size and style. The colour is not carried over, so drawing code has to apply it separately.
 */
#include "platform/report/font.h"

namespace report {

QString Font::resolveFamily(const QString& family)
{
    const QString f = family.trimmed();
    // Matched by prefix, since names such as "Device Font 10cpi" go on after it; the other names
    // must match whole.
    if (f.startsWith(QLatin1String("Device Font"), Qt::CaseInsensitive)
        || f.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0
        || f.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    // An empty or blank family also gets the sans font.
    if (f.isEmpty() || f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
        || f.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0
        || f.compare(QLatin1String("Tahoma"), Qt::CaseInsensitive) == 0
        || f.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    if (f.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    // Other names pass through trimmed, leaving the match to Qt.
    return f;
}

QFont Font::toQFont() const
{
    QFont font(resolveFamily(family));
    // Qt needs a point size above zero, so 0 or less becomes 10.
    font.setPointSizeF(size > 0 ? size : 10.0);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    // Same glyph advances on every device, so a line measured for the layout fits when drawn.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    return font;
}

} // namespace report
