#include "platform/report/pdf_device.h"

#include "platform/file/output_file.h"
#include "platform/report/pdf_outline.h"
#include "platform/report/report_error.h"

#include <QFile>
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
    if (!painter || !painter->hasDocumentExtras() || file_->failed()) {
        file_->commit();
        return;
    }
    // Bookmarks and the description are appended to the partial file as an update of the
    // document (reading back only its tail and catalog); the file is renamed in with them.
    QFile written(file_->partialPath());
    if (!written.open(QIODevice::ReadOnly) || !file_->seek(file_->size()))
        file_->fail(0);
    else
        appendExtras(written, *painter);
    file_->commit();
}

void PdfDevice::appendExtras(QFile& written, const PainterDevice& painter)
{
    try {
        PdfOutline::append(written, *file_, painter.outline(), painter.documentInfo());
    } catch (const ReportError&) {
        if (file_->failed())
            file_->commit(); // throws the file's own reason: a full disk, ...
        throw;
    }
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
