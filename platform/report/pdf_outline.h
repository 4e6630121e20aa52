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
    // Rewrites `path` in place, through a file beside it renamed over it when whole; throws
    // ReportError (the file unchanged) when it cannot.
    static void apply(const QString& path, const std::vector<OutlineEntry>& entries, const DocumentInfo& info);
};

} // namespace report
