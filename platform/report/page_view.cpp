/*
 * Shows one page through a scrolling viewport. The setters store state and refresh the scroll
 * ranges or request a repaint; paintEvent() then places the page from the scroll values and hands
 * its items to PageRenderer under a zoomed painter. The page is held by pointer and not owned, so
 * it must stay alive until setPage() replaces it.
 */
#include "platform/report/page_view.h"

#include "platform/report/page_renderer.h"

#include <QPainter>
#include <QScrollBar>

namespace report {

PageView::PageView(QWidget* parent) : QAbstractScrollArea(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(16);
    horizontalScrollBar()->setSingleStep(16);
}

void PageView::setPage(const Page* page)
{
    page_ = page;
    updateScrollBars();
    viewport()->update();
}

void PageView::setScale(double scale)
{
    scale_ = std::clamp(scale, 0.01, 20.0);
    updateScrollBars();
    viewport()->update();
}

void PageView::setDeadSpace(int pixels)
{
    deadSpace_ = pixels;
    updateScrollBars();
}

void PageView::setPageColor(const QColor& color) { pageColor_ = color; }

void PageView::setHighlights(const QList<QRectF>& boxes)
{
    highlights_ = boxes;
    viewport()->update();
}

QSizeF PageView::pageSizeAt100() const
{
    // Without a page an A4 sheet stands in, so zoom calculations still get a usable size, about
    // 794 by 1123 pixels at 96 dpi.
    const QSizeF mm = page_ ? page_->size : QSizeF(210, 297);
    const double k = logicalDpiX() / 25.4;
    return mm * k;
}

QSizeF PageView::scaledPageSize() const { return pageSizeAt100() * scale_; }

void PageView::updateScrollBars()
{
    const QSizeF page = scaledPageSize();
    const QSize area = viewport()->size();
    const int contentWidth = int(page.width()) + 2 * deadSpace_;
    const int contentHeight = int(page.height()) + 2 * deadSpace_;
    horizontalScrollBar()->setPageStep(area.width());
    verticalScrollBar()->setPageStep(area.height());
    // The range is only the part that does not fit: content 860 wide in a 600 wide viewport
    // scrolls from 0 to 260, and content that fits gives 0.
    horizontalScrollBar()->setRange(0, std::max(0, contentWidth - area.width()));
    verticalScrollBar()->setRange(0, std::max(0, contentHeight - area.height()));
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
    // Sent after the ranges are updated, so listeners see the new geometry.
    emit resized();
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    if (!page_)
        return;
    const QSizeF size = scaledPageSize();
    // Space left once the page and both margins are placed; half of it centres the page. A
    // viewport of 1000 with a page of 800 and dead space 30 leaves 140, so x is 100. Negative
    // space counts as 0.
    const double freeWidth = viewport()->width() - size.width() - 2 * deadSpace_;
    const double x = deadSpace_ + std::max(0.0, freeWidth / 2) - horizontalScrollBar()->value();
    const double y = deadSpace_ - verticalScrollBar()->value();
    const QRectF pageRect(QPointF(x, y), size);
    painter.fillRect(pageRect.translated(3, 3), QColor(0, 0, 0, 90));
    painter.fillRect(pageRect, pageColor_);
    // Translating before scaling keeps the offset in screen pixels, unaffected by the zoom.
    painter.translate(x, y);
    painter.scale(scale_, scale_);
    // This factor excludes the zoom, which the painter's own scaling applies to shapes and text
    // alike.
    const double k = PageRenderer::dotsPerMm(painter);
    painter.setClipRect(QRectF(QPointF(0, 0), page_->size * k));
    PageRenderer::render(painter, *page_, k);
    // Painted last and translucent, so the text beneath remains readable.
    for (const QRectF& box : highlights_)
        painter.fillRect(QRectF(box.topLeft() * k, box.size() * k), QColor(255, 200, 0, 110));
}

} // namespace report
