/*
 * Draws pages on the target as they arrive and holds the painter open between them. Painting
 * begins with the first page inside the range, so the target stays untouched if none qualifies.
 * The target is only referenced and must outlive this object, whose destructor ends any painting
 * still active.
 */
#include "platform/report/painter_device.h"

#include "platform/report/page_renderer.h"
#include "platform/report/report_error.h"

#include <QPageLayout>
#include <QPagedPaintDevice>

namespace report {

PainterDevice::PainterDevice(QPagedPaintDevice& target, int fromPage, int toPage)
    : target_(target), fromPage_(fromPage), toPage_(toPage)
{
}

PainterDevice::~PainterDevice()
{
    if (painter_.isActive())
        painter_.end();
}

namespace {
bool inRange(int page, int from, int to)
{
    return !((from > 0 && page < from) || (to > 0 && page > to));
}
} // namespace

void PainterDevice::addOutline(const OutlineEntry& entry)
{
    if (!inRange(entry.page, fromPage_, toPage_))
        return;
    // Renumbers for the pages actually drawn: with fromPage 3, page 5 becomes 3.
    OutlineEntry drawn = entry;
    if (fromPage_ > 0)
        drawn.page -= fromPage_ - 1;
    outline_.push_back(drawn);
}

void PainterDevice::describeDocument(const DocumentInfo& info) { info_ = info; }

bool PainterDevice::hasDocumentExtras() const
{
    return !outline_.empty() || !info_.title.isEmpty() || !info_.author.isEmpty() || !info_.subject.isEmpty();
}

void PainterDevice::addPage(Page&& page)
{
    if (!inRange(page.number, fromPage_, toPage_))
        return;
    const QPageSize size(page.size, QPageSize::Millimeter);
    if (!painter_.isActive()) {
        // The layout must be set before begin(), which opens the first page. Margins are zero
        // because item positions already include them.
        target_.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
        if (!painter_.begin(&target_))
            throw ReportError(QStringLiteral("Não foi possível abrir o dispositivo de impressão"), error::Kind::Io);
    } else {
        // The size has to precede newPage() to apply to the page being opened.
        target_.setPageSize(size);
        target_.newPage();
    }
    PageRenderer::render(painter_, page, PageRenderer::dotsPerMm(painter_));
    ++drawn_;
}

void PainterDevice::endJob() { end(); }

// True as well when painting never began or has already ended, so repeated calls do no harm.
bool PainterDevice::end() { return !painter_.isActive() || painter_.end(); }

void PainterDevice::abortJob() { endJob(); }

} // namespace report
