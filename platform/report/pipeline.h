#pragma once

#include "platform/report/report_export.h"

#include <QString>
#include <QVariant>

namespace report {

// The rows a report walks: a cursor with field values by name (without regard to case) and
// bookmarks, so the engine can print a group footer on the group's last row and a page header
// on the row that opens the page.
class ERP_REPORT_EXPORT Pipeline {
public:
    virtual ~Pipeline() = default;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    // Throws report::ReportError for a field the pipeline does not have.
    virtual QVariant value(const QString& field) const = 0;
    // Null when the pipeline stands on no row.
    virtual QVariant bookmark() const = 0;
    virtual void gotoBookmark(const QVariant& bookmark) = 0;
};

} // namespace report
