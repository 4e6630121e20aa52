#include "platform/report/pdf_device.h"

#include "platform/file/output_file.h"
#include "platform/report/pdf_outline.h"

#include <QPrinter>

namespace report {

PdfDevice::PdfDevice(const QString& fileName, int fromPage, int toPage)
    : fileName_(fileName), fromPage_(fromPage), toPage_(toPage)
{
}

PdfDevice::~PdfDevice() = default;

QString PdfDevice::pdfFileOf(const QPrinter& printer)
{
    return printer.outputFormat() == QPrinter::PdfFormat ? printer.outputFileName() : QString();
}

std::unique_ptr<PdfDevice> PdfDevice::forPrinter(const QPrinter& printer)
{
    const bool range = printer.printRange() == QPrinter::PageRange;
    return std::make_unique<PdfDevice>(pdfFileOf(printer), range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
}

void PdfDevice::beginJob(const QString& title)
{
    // Raises file::FileError before any page is made: a refused target or a folder that
    // cannot be written.
    file_ = std::make_unique<file::OutputFile>(fileName_);
    writer_ = std::make_unique<QPdfWriter>(file_.get());
    writer_->setResolution(1200);
    writer_->setTitle(title);
    writer_->setCreator(QStringLiteral("Expedição"));
    painter_ = std::make_unique<PainterDevice>(*writer_, fromPage_, toPage_);
}

void PdfDevice::addOutline(const OutlineEntry& entry) { painter_->addOutline(entry); }

void PdfDevice::addPage(Page&& page) { painter_->addPage(std::move(page)); }

void PdfDevice::describeDocument(const DocumentInfo& info) { painter_->describeDocument(info); }

void PdfDevice::endJob()
{
    if (painter_ && painter_->pagesDrawn() == 0) {
        // An empty run still leaves a valid (blank) document.
        Page blank;
        blank.number = fromPage_ > 0 ? fromPage_ : 1;
        blank.size = QSizeF(210, 297);
        painter_->addPage(std::move(blank));
    }
    // The painter's end writes the document's tail; QPdfWriter itself never reports a failed
    // write, the file does.
    const bool ended = !painter_ || painter_->end();
    writer_.reset();
    if (!ended)
        file_->fail(0);
    std::unique_ptr<PainterDevice> painter = std::move(painter_);
    if (!painter || !painter->hasDocumentExtras()) {
        file_->commit();
        return;
    }
    // Bookmarks and the description are added by rewriting the whole document into a second
    // partial file of the same target; only that one is renamed in.
    file_->finish();
    file::OutputFile withOutline(fileName_);
    PdfOutline::write(file_->partialPath(), withOutline.partialPath(), painter->outline(), painter->documentInfo());
    file_->discard();
    withOutline.commit();
}

void PdfDevice::abortJob()
{
    if (painter_)
        painter_->endJob();
    painter_.reset();
    writer_.reset();
    file_.reset(); // no half-written document left behind, the old one kept
}

} // namespace report
