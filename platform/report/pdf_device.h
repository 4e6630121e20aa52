#pragma once

#include "platform/report/report_export.h"

#include "platform/report/painter_device.h"

#include <QPdfWriter>

#include <memory>

class QFile;
class QPrinter;

namespace file {
class OutputFile;
}

namespace report {

// Writes the pages to a PDF file as they are finished: fonts embedded (subsets), text
// selectable and searchable; the report's outline becomes the document's bookmarks, and the
// document says its title, author and subject. The file is written beside its target and
// renamed into place by endJob() only when whole, bookmarks included (file::OutputFile): a
// failed or aborted run, or a full disk, keeps the old file and raises the reason.
class ERP_REPORT_EXPORT PdfDevice : public Device {
public:
    // Pages outside fromPage..toPage (0: no bound) are left out.
    explicit PdfDevice(const QString& fileName, int fromPage = 0, int toPage = 0);
    ~PdfDevice() override;

    // The PDF file a printer set up to "print to file" writes, or empty: such a printer's pages
    // go through a PdfDevice, never straight onto the file.
    static QString pdfFileOf(const QPrinter& printer);
    // A device for that printer's file, with its page range.
    static std::unique_ptr<PdfDevice> forPrinter(const QPrinter& printer);

    void beginJob(const QString& title) override;
    void addOutline(const OutlineEntry& entry) override;
    void addPage(Page&& page) override;
    void describeDocument(const DocumentInfo& info) override;
    void endJob() override;
    void abortJob() override;

private:
    void appendExtras(QFile& written, const PainterDevice& painter);

    QString fileName_;
    int fromPage_;
    int toPage_;
    std::unique_ptr<file::OutputFile> file_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<PainterDevice> painter_;
};

} // namespace report
