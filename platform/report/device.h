#pragma once

#include "platform/report/report_export.h"

#include "platform/report/display_list.h"
#include "platform/report/document_info.h"

#include <QString>

namespace report {

class Report;

// An entry of the report's outline: a group's value and the page where the group begins.
struct ERP_REPORT_EXPORT OutlineEntry {
    int level = 0; // 0 for the outermost group
    QString text;
    int page = 0;
};

// Where finished pages go. A print run calls beginJob, then addPage for each page as soon as
// it is complete (with the outline entries of the page before it), then describeDocument and
// endJob, or abortJob when the run fails.
class ERP_REPORT_EXPORT Device {
public:
    virtual ~Device() = default;
    virtual void beginJob(const QString& title) { (void)title; }
    virtual void addOutline(const OutlineEntry& entry) { (void)entry; }
    virtual void addPage(Page&& page) = 0;
    virtual void describeDocument(const DocumentInfo& info) { (void)info; }
    virtual void endJob() {}
    virtual void abortJob() {}
    // The report this device is attached to is being destroyed: forget it.
    virtual void reportDestroyed(Report& report) { (void)report; }
};

} // namespace report
