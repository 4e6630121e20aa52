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

void PainterDevice::addPage(Page&& page)
{
    if ((fromPage_ > 0 && page.number < fromPage_) || (toPage_ > 0 && page.number > toPage_))
        return;
    const QPageSize size(page.size, QPageSize::Millimeter);
    if (!painter_.isActive()) {
        target_.setPageLayout(QPageLayout(size, QPageLayout::Portrait, QMarginsF()));
        if (!painter_.begin(&target_))
            throw ReportError(QStringLiteral("Não foi possível abrir o dispositivo de impressão"), error::Kind::Io);
    } else {
        target_.setPageSize(size);
        target_.newPage();
    }
    PageRenderer::render(painter_, page, PageRenderer::dotsPerMm(painter_));
    ++drawn_;
}

void PainterDevice::endJob() { end(); }

bool PainterDevice::end() { return !painter_.isActive() || painter_.end(); }

void PainterDevice::abortJob() { endJob(); }

} // namespace report
