#pragma once

#include "platform/report/report_export.h"

#include "platform/report/device.h"

#include <QString>

#include <vector>

class QIODevice;

namespace report {

// Adds what QPdfWriter cannot write to a finished PDF: the outline (bookmarks: one entry per
// outline entry, nested by level, each opening its page) and the document's title, author and
// subject. They go in an incremental update appended to the file: new outline objects, a new
// version of the catalog and of the document information, a cross-reference section for them.
// Only the file's tail, its catalog, information and page tree are read, so the memory used
// does not grow with the number of pages; the pages, fonts and text stay as they were written.
class ERP_REPORT_EXPORT PdfOutline {
public:
    // `written` reads the finished file; `out` appends to it (positioned at its end). Throws
    // ReportError when the file is not one it can read or the update cannot be written (the
    // caller's file decides what is kept).
    static void append(QIODevice& written, QIODevice& out, const std::vector<OutlineEntry>& entries,
                       const DocumentInfo& info);
};

} // namespace report
