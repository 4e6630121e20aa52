#pragma once

#include "platform/report/report_export.h"

#include "platform/report/display_list.h"

#include <QAbstractScrollArea>
#include <QList>
#include <QRectF>

namespace report {

// Scrolling area that draws one page at a zoom factor, with dead space around it. Takes no
// focus: keyboard navigation belongs to the window that holds the viewer.
class ERP_REPORT_EXPORT PageView : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);

    void setPage(const Page* page);
    const Page* page() const { return page_; }
    // Factor of the page's real size (1.0 = 100%).
    void setScale(double scale);
    double scale() const { return scale_; }
    int deadSpace() const { return deadSpace_; }
    void setDeadSpace(int pixels);
    void setPageColor(const QColor& color);
    // Boxes (millimetres) drawn highlighted: the matches of a text search.
    void setHighlights(const QList<QRectF>& boxes);

    // Size of the page in pixels at 100%.
    QSizeF pageSizeAt100() const;

signals:
    void resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateScrollBars();
    QSizeF scaledPageSize() const;

    const Page* page_ = nullptr;
    double scale_ = 1.0;
    int deadSpace_ = 30;
    QColor pageColor_ = Qt::white;
    QList<QRectF> highlights_;
};

} // namespace report
