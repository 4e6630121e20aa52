#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page.h"
#include "platform/matrix/page_setup.h"

#include <QSizeF>

class QPainter;

namespace matrix {

// Draws a page as the printer would put it on the form: a monospace font, every character at
// its true pitch from the item's start, lines at the job's line spacing.
class ERP_MATRIX_EXPORT PagePainter {
public:
    explicit PagePainter(const PageSetup& setup) : setup_(setup) {}

    // The form's size in inches: its width in columns (or the furthest text) and its length
    // in lines (or the last line used), margins included.
    QSizeF pageSizeInches(const Page& page) const;
    // Paints the page with its top-left corner at the painter's origin.
    void paint(QPainter& painter, const Page& page, double pixelsPerInch) const;

private:
    PageSetup setup_;
};

} // namespace matrix
