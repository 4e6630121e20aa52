#pragma once

#include "platform/report/report_export.h"

#include "platform/report/device.h"

#include <QPainter>

class QPagedPaintDevice;

namespace report {

// Draws each finished page on a paged paint device (PDF writer, printer) and drops it, so
// memory stays flat however long the report. Pages outside [fromPage, toPage] are skipped
// (0: no limit).
class ERP_REPORT_EXPORT PainterDevice : public Device {
public:
    explicit PainterDevice(QPagedPaintDevice& target, int fromPage = 0, int toPage = 0);
    ~PainterDevice() override;

    void addPage(Page&& page) override;
    void endJob() override;
    // Ends the painting; false when the paint device reports a failure (a PDF's tail not written).
    bool end();
    void abortJob() override;

    int pagesDrawn() const { return drawn_; }

private:
    QPagedPaintDevice& target_;
    QPainter painter_;
    int fromPage_;
    int toPage_;
    int drawn_ = 0;
};

} // namespace report
