/*
 * Offers the pages of a screen device to a list view, with the page number as text and a small
 * picture as decoration. The device's signals keep rows_ in step with its pages, and a picture is
 * drawn at its first request and then kept by row until a new job starts and clears the cache.
 */
#include "platform/report/thumbnail_model.h"

#include "platform/report/page_renderer.h"
#include "platform/report/screen_device.h"

#include <QImage>
#include <QPainter>

namespace report {

ThumbnailModel::ThumbnailModel(ScreenDevice& device, QObject* parent) : QAbstractListModel(parent), device_(device)
{
    connect(&device_, &ScreenDevice::started, this, [this] {
        beginResetModel();
        rows_ = 0;
        cache_.clear();
        endResetModel();
    });
    connect(&device_, &ScreenDevice::pageAdded, this, [this](int) {
        const int count = int(device_.pages().size());
        if (count <= rows_)
            return;
        // With rows_ at 3 and 5 pages held, rows 3 to 4 are announced; the return above keeps out
        // an empty range.
        beginInsertRows({}, rows_, count - 1);
        rows_ = count;
        endInsertRows();
    });
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(device_.pages().size()))
        return {};
    const Page& page = device_.pages()[index.row()];
    if (role == Qt::DisplayRole)
        return QString::number(page.number);
    if (role != Qt::DecorationRole)
        return {};
    auto it = cache_.find(index.row());
    if (it == cache_.end()) {
        // An A4 page of 210 by 297 mm gives k = 90 / 210, about 0.43, and a picture of 90 by 127
        // pixels.
        const double k = kWidth / page.size.width();
        QImage image(QSize(kWidth, int(page.size.height() * k)), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Resolution chosen so that one millimetre is k pixels; fonts follow it.
        image.setDotsPerMeterX(qRound(k * 1000));
        image.setDotsPerMeterY(qRound(k * 1000));
        QPainter painter(&image);
        PageRenderer::render(painter, page, k);
        painter.setPen(Qt::gray);
        painter.drawRect(image.rect().adjusted(0, 0, -1, -1));
        it = cache_.insert(index.row(), QPixmap::fromImage(image));
    }
    return *it;
}

} // namespace report
