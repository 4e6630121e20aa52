#pragma once

#include "platform/report/report_export.h"

#include "platform/report/device.h"

#include <QString>

#include <vector>

namespace report {

// Adds what QPdfWriter cannot write to a finished PDF: the outline (bookmarks: one entry per
// outline entry, nested by level, each opening its page) and the document's title, author and
// subject. The pages, fonts and text are kept as they are.
class ERP_REPORT_EXPORT PdfOutline {
public:
    // Writes `destination` as the document `source` with the bookmarks and the description;
    // throws ReportError when it cannot (the caller's file decides what is kept).
    static void write(const QString& source, const QString& destination, const std::vector<OutlineEntry>& entries,
                      const DocumentInfo& info);
};

} // namespace report
