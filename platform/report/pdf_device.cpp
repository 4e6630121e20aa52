#include "platform/report/pdf_device.h"

#include "platform/report/report_error.h"

#include <QFile>
#include <QFileInfo>

namespace report {

PdfDevice::PdfDevice(const QString& fileName) : fileName_(fileName) {}

PdfDevice::~PdfDevice() = default;

void PdfDevice::beginJob(const QString& title)
{
    // QPdfWriter reports nothing when it cannot write: find out before printing.
    QFile probe(fileName_);
    if (fileName_.isEmpty() || !probe.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Não foi possível gravar o arquivo '%1'").arg(fileName_), error::Kind::Io);
    probe.close();
    writer_ = std::make_unique<QPdfWriter>(fileName_);
    writer_->setResolution(1200);
    writer_->setTitle(title);
    writer_->setCreator(QStringLiteral("Expedição"));
    painter_ = std::make_unique<PainterDevice>(*writer_);
}

void PdfDevice::addOutline(const OutlineEntry& entry) { painter_->addOutline(entry); }

void PdfDevice::addPage(Page&& page) { painter_->addPage(std::move(page)); }

void PdfDevice::describeDocument(const DocumentInfo& info) { painter_->describeDocument(info); }

void PdfDevice::endJob()
{
    if (painter_ && painter_->pagesDrawn() == 0) {
        // An empty run still leaves a valid (blank) document.
        Page blank;
        blank.number = 1;
        blank.size = QSizeF(210, 297);
        painter_->addPage(std::move(blank));
    }
    if (!painter_)
        return;
    painter_->endJob();
    writer_.reset(); // the file is complete
    try {
        painter_->writeOutline(fileName_);
    } catch (...) {
        painter_.reset();
        QFile::remove(fileName_); // whole with its bookmarks, or not there
        throw;
    }
    painter_.reset();
}

void PdfDevice::abortJob()
{
    if (painter_)
        painter_->abortJob();
    painter_.reset();
    writer_.reset();
    QFile::remove(fileName_); // no half-written document left behind
}

} // namespace report
