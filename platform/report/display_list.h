#pragma once

#include "platform/report/report_export.h"

#include "platform/report/font.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <variant>
#include <vector>

namespace report {

// What a page prints, in millimetres from the page's top left corner. Pagination produces
// these; devices draw them; tests read them.

// One line of text, drawn in its box by its horizontal alignment, top-aligned.
struct ERP_REPORT_EXPORT TextRun {
    QRectF box;
    QString text;
    Font font;
    Qt::Alignment alignment = Qt::AlignLeft;
    // Where the text came from, for lists of what a report printed: the band's name, the
    // element's name and the data field of a data-bound text (each empty when it has none).
    QString band;
    QString element;
    QString field;
    // Drawn only inside its box: what runs past the box's sides is left out on every device.
    // The text itself stays whole (lists of what printed, text search).
    bool clip = false;
};

struct ERP_REPORT_EXPORT LineItem {
    QPointF from;
    QPointF to;
    double weight = 0.75; // points
    QColor color = Qt::black;
};

struct ERP_REPORT_EXPORT RectItem {
    QRectF box;
    QColor fill;             // invalid: not filled
    QColor pen;              // invalid: no outline
    double penWeight = 0.75; // points
};

// A picture stretched to fill its box.
struct ERP_REPORT_EXPORT ImageItem {
    QRectF box;
    QImage image;
};

using DisplayItem = std::variant<TextRun, LineItem, RectItem, ImageItem>;

// Top and bottom of an item, for splitting output between pages.
ERP_REPORT_EXPORT double itemTop(const DisplayItem& item);
ERP_REPORT_EXPORT double itemBottom(const DisplayItem& item);
// Moves an item by (dx, dy).
ERP_REPORT_EXPORT void translateItem(DisplayItem& item, double dx, double dy);
// Cuts a line or rectangle at height y into the parts above and below it. Text and images
// cannot be cut: returns false for them.
ERP_REPORT_EXPORT bool cutItem(const DisplayItem& item, double y, DisplayItem& above, DisplayItem& below);

struct ERP_REPORT_EXPORT Page {
    int number = 0;   // from 1
    QSizeF size;      // millimetres
    std::vector<DisplayItem> items;

    // Every text of the page, in drawing order: tests and search read pages through it.
    QStringList texts() const;
    // The runs whose text equals `text`.
    std::vector<const TextRun*> find(const QString& text) const;
};

} // namespace report
