#pragma once

#include "platform/report/report_export.h"

#include "platform/report/painter_device.h"

#include <QPdfWriter>

#include <memory>

namespace report {

// Writes the pages to a PDF file as they are finished: fonts embedded (subsets), text
// selectable and searchable; the report's outline becomes the document's bookmarks, and the
// document says its title, author and subject.
class ERP_REPORT_EXPORT PdfDevice : public Device {
public:
    explicit PdfDevice(const QString& fileName);
    ~PdfDevice() override;

    void beginJob(const QString& title) override;
    void addOutline(const OutlineEntry& entry) override;
    void addPage(Page&& page) override;
    void describeDocument(const DocumentInfo& info) override;
    void endJob() override;
    void abortJob() override;

private:
    QString fileName_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<PainterDevice> painter_;
};

} // namespace report
