#pragma once

#include "platform/report/report_export.h"

#include "platform/report/device.h"

#include <QPainter>

#include <vector>

class QPagedPaintDevice;

namespace report {

// Draws each finished page on a paged paint device (PDF writer, printer) and drops it, so
// memory stays flat however long the report. Pages outside [fromPage, toPage] are skipped
// (0: no limit). It keeps the outline entries of the pages it draws, numbered as drawn, and the
// document's description, for a PDF file's bookmarks.
class ERP_REPORT_EXPORT PainterDevice : public Device {
public:
    explicit PainterDevice(QPagedPaintDevice& target, int fromPage = 0, int toPage = 0);
    ~PainterDevice() override;

    void addOutline(const OutlineEntry& entry) override;
    void addPage(Page&& page) override;
    void describeDocument(const DocumentInfo& info) override;
    void endJob() override;
    // Ends the painting; false when the paint device reports a failure (a PDF's tail not written).
    bool end();
    void abortJob() override;

    int pagesDrawn() const { return drawn_; }
    const std::vector<OutlineEntry>& outline() const { return outline_; }

    const DocumentInfo& documentInfo() const { return info_; }
    // Bookmarks or a description to add to a written document.
    bool hasDocumentExtras() const;

private:
    QPagedPaintDevice& target_;
    QPainter painter_;
    int fromPage_;
    int toPage_;
    int drawn_ = 0;
    std::vector<OutlineEntry> outline_;
    DocumentInfo info_;
};

} // namespace report
