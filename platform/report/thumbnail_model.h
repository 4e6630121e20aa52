#pragma once

#include "platform/report/report_export.h"

#include <QAbstractListModel>
#include <QHash>
#include <QPixmap>

namespace report {

class ScreenDevice;

// The pages of a screen device as small pictures, drawn only when a view asks for them.
class ERP_REPORT_EXPORT ThumbnailModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit ThumbnailModel(ScreenDevice& device, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    static constexpr int kWidth = 90;

private:
    ScreenDevice& device_;
    int rows_ = 0;
    mutable QHash<int, QPixmap> cache_;
};

} // namespace report
