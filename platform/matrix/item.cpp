/*
 * Works out where text lands in inches: columns count in the job's default pitch, while the text
 * advances in its own.
 */
#include "platform/matrix/item.h"

#include <algorithm>

namespace matrix {

int charactersPerInch(Pitch pitch, Pitch defaultPitch)
{
    if (pitch == Pitch::Default)
        pitch = defaultPitch == Pitch::Default ? Pitch::Cpi10 : defaultPitch;
    return static_cast<int>(pitch);
}

QString pitchName(Pitch pitch)
{
    return pitch == Pitch::Default ? QStringLiteral("default") : QString::number(static_cast<int>(pitch));
}

double Item::startColumn(Pitch defaultPitch) const
{
    return startInches * charactersPerInch(Pitch::Default, defaultPitch) + 1.0;
}

double startInchesOf(int column, int textLength, Alignment alignment, Pitch pitch, Pitch defaultPitch)
{
    const double columnWidth = 1.0 / charactersPerInch(Pitch::Default, defaultPitch);
    if (alignment == Alignment::Left)
        return (column - 1) * columnWidth;
    const double textWidth = double(textLength) / charactersPerInch(pitch, defaultPitch);
    // Ten characters at 17 cpi ending at column 20 of a 10 cpi job take 0.59 of 2.0 inches, so
    // they start at 1.41.
    return std::max(0.0, column * columnWidth - textWidth);
}

} // namespace matrix
