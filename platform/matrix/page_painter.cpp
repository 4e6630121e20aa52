/*
 * Draws a page at any resolution by turning inches, lines and pitches into pixels; the form's size
 * is worked out first, then each item is drawn on it.
 */
#include "platform/matrix/page_painter.h"

#include <QFont>
#include <QPainter>

#include <algorithm>

namespace matrix {

namespace {

// A monospace glyph's advance is about 0.6 of its em.
constexpr double advancePerEm = 0.6;

QFont monospaceFont(double pixelSize)
{
    QFont font(QStringLiteral("Liberation Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    // Qt needs a pixel size above zero, and a tiny zoom could round down to none.
    font.setPixelSize(std::max(1, int(pixelSize)));
    return font;
}

} // namespace

QSizeF PagePainter::pageSizeInches(const Page& page) const
{
    double width = double(setup_.columns) / setup_.defaultCpi();
    // Text that runs past the last column widens the form instead of being cut off.
    for (const Item& item : page.items())
        width = std::max(width, item.startInches + double(item.text.size()) / charactersPerInch(item.pitch, setup_.defaultPitch));
    const int lines = std::max(setup_.lines, page.lastLine() + setup_.topMarginLines);
    return {width + 2 * setup_.leftMarginInches, double(lines) / setup_.linesPerInch};
}

void PagePainter::paint(QPainter& painter, const Page& page, double pixelsPerInch) const
{
    const QSizeF size = pageSizeInches(page) * pixelsPerInch;
    painter.save();
    painter.fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    painter.setPen(Qt::lightGray);
    painter.drawRect(QRectF(QPointF(0, 0), size));
    const double lineHeight = pixelsPerInch / setup_.linesPerInch;
    for (const Item& item : page.itemsByPosition()) {
        const int cpi = charactersPerInch(item.pitch, setup_.defaultPitch);
        const double cell = pixelsPerInch / cpi;
        // The smaller of two limits keeps glyphs inside both line and cell. At 96 pixels per inch
        // and 6 lines per inch, 10 cpi gives min(12.8, 16), a 12 pixel font; 17 cpi gives
        // min(12.8, 9.4), a 9 pixel one.
        painter.setFont(monospaceFont(std::min(0.8 * lineHeight, cell / advancePerEm)));
        painter.setPen(item.color.isValid() ? item.color : QColor(Qt::black));
        const double baseline = (item.line - 1 + setup_.topMarginLines + 0.8) * lineHeight;
        const double left = (setup_.leftMarginInches + item.startInches) * pixelsPerInch;
        // Characters are drawn one by one because the font's own advance rarely equals the cell,
        // and the difference would add up along the line.
        for (qsizetype i = 0; i < item.text.size(); ++i)
            painter.drawText(QPointF(left + i * cell, baseline), QString(item.text.at(i)));
    }
    painter.restore();
}

} // namespace matrix
