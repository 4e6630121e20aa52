#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page.h"
#include "platform/matrix/page_setup.h"

#include <QStringList>

namespace matrix {

// A page as plain text on a fixed grid of the default pitch: one text line per form line (at
// least the form's length), one character per column. A left-aligned item starts at its column
// and a right-aligned one ends at its column (starting no earlier than column 1), whatever its
// pitch, so that people read each text whole; where items overlap, the later one on paper wins.
// Trailing blanks are dropped.
class ERP_MATRIX_EXPORT TextRenderer {
public:
    static QStringList render(const Page& page, const PageSetup& setup);
    // The page's header line in text listings: "--- página N ---".
    static QString pageHeader(int pageNumber);
};

} // namespace matrix
