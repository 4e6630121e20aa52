#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/code_page.h"
#include "platform/matrix/item.h"

namespace matrix {

// Everything about the form and the printer that a job's pages are laid out and sent with.
struct ERP_MATRIX_EXPORT PageSetup {
    int linesPerInch = 6;          // 6 or 8
    Pitch defaultPitch = Pitch::Cpi10;
    int lines = 66;                // form length in lines
    int columns = 80;              // columns per line, in the default pitch
    double leftMarginInches = 0.0; // added to every horizontal position
    int topMarginLines = 0;        // blank lines above line 1 of every page
    CodePage codePage;

    int defaultCpi() const { return charactersPerInch(Pitch::Default, defaultPitch); }
};

} // namespace matrix
