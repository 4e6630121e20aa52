#pragma once

#include "platform/matrix/matrix_export.h"

#include <QColor>
#include <QString>

namespace matrix {

// Character pitch of an item. Default means "the job's default pitch"; it is kept as asked so
// that listings show what the caller passed, while positions use the pitch it resolves to.
// The numeric value is the pitch in characters per inch.
enum class Pitch { Default = 0, Cpi10 = 10, Cpi12 = 12, Cpi17 = 17, Cpi20 = 20 };

enum class Alignment { Left, Right };

// Characters per inch of a pitch, Default resolved against the job's default pitch.
ERP_MATRIX_EXPORT int charactersPerInch(Pitch pitch, Pitch defaultPitch);

// "10", "17", ... or "default".
ERP_MATRIX_EXPORT QString pitchName(Pitch pitch);

// One text placed on a page. Line and column are as the caller asked (columns count in the job's
// default pitch); startInches is where the first character lands, measured from column 1.
struct ERP_MATRIX_EXPORT Item {
    int line = 1;
    int column = 1;
    QString text;
    Alignment alignment = Alignment::Left;
    Pitch pitch = Pitch::Default;
    QColor color;  // invalid: the device's default text colour
    double startInches = 0.0;
    int sequence = 0;  // order of placement within the job

    // The start as a (possibly fractional) column of the default pitch, 1 for the left edge.
    double startColumn(Pitch defaultPitch) const;
};

// Where an item starts on paper: a left-aligned item starts at its column, a right-aligned one
// ends at its column, never starting before column 1. Columns count in the default pitch, the
// text advances in its own pitch.
ERP_MATRIX_EXPORT double startInchesOf(int column, int textLength, Alignment alignment, Pitch pitch, Pitch defaultPitch);

} // namespace matrix
