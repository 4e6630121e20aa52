#pragma once

#include "platform/report/report_export.h"

#include "platform/report/screen_device.h"

#include <QList>
#include <QRectF>
#include <QWidget>

class QListView;
class QPrinter;
class QScrollBar;
class QSplitter;
class QTabWidget;
class QTreeWidget;

namespace ui {
class Progress;
}

namespace report {

class PageView;
class Report;
class ThumbnailModel;

// Shows the pages of a report one at a time, at a zoom, with scroll bars, an outline of the
// groups and page thumbnails; navigates, searches the text of every page, and prints the pages
// it holds. Page and status changes are reported as signals.
class ERP_REPORT_EXPORT Viewer : public QWidget {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // The report whose screen device this viewer is; the previous report is let go.
    void setReport(Report* report);
    Report* report() const { return report_; }
    // Runs the report into this viewer.
    void produce();
    // Shows the pages of an archive file instead (throws ReportError when it cannot be read).
    void openArchive(const QString& fileName);

    ScreenDevice& device() { return device_; }
    int pageCount() const { return int(device_.pages().size()); }
    const Page* currentPage() const;

    // ---- zoom ----------------------------------------------------------------------------
    ZoomSetting zoomSetting() const { return zoomSetting_; }
    void setZoomSetting(ZoomSetting setting);
    // Sets the setting to Percentage.
    void setZoomPercentage(int percent);
    int zoomPercentage() const { return zoomPercentage_; }
    // The factor the page is drawn at now.
    double scale() const;

    // ---- navigation ----------------------------------------------------------------------
    int absolutePageNo() const { return page_; }
    // A number below 1 goes to the first page, above the last to the last.
    void gotoPage(int pageNo);
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();

    QScrollBar* verticalScrollBar() const;
    QScrollBar* horizontalScrollBar() const;
    // Height of the visible part of the page area.
    int clientHeight() const;

    QString statusText() const { return status_; }

    // ---- search --------------------------------------------------------------------------
    // Finds the text on every page (without regard to case), shows the first page with a
    // match and highlights the matches there. Returns the number of matching runs.
    int findText(const QString& text);
    // The next page with a match after the current one (wrapping); false when there is none.
    bool findNext();

    // ---- printing ------------------------------------------------------------------------
    // Prints the pages held through the print dialog: printer, page range, PDF file, or an
    // archive when the file name ends in .raf. False when the dialog was cancelled.
    bool print();
    // Without a dialog, to a printer set up already.
    void printTo(QPrinter& printer);

    void setPageColor(const QColor& color);
    void setDeadSpace(int pixels);
    QWidget* sidePanel() const;
    QTreeWidget* outlineTree() const { return outline_; }
    QListView* thumbnailList() const { return thumbnails_; }

signals:
    void pageChanged();
    void statusChanged();

private:
    void printHeld(QPrinter& printer, ui::Progress* progress);
    void setStatus(const QString& text);
    void showPage();
    void applyZoom();
    void rebuildOutline();
    void updateHighlights();

    Report* report_ = nullptr;
    ScreenDevice device_;
    PageView* view_;
    QSplitter* splitter_;
    QTabWidget* side_;
    QTreeWidget* outline_;
    QListView* thumbnails_;
    ThumbnailModel* thumbnailModel_;
    ZoomSetting zoomSetting_ = ZoomSetting::PageWidth;
    int zoomPercentage_ = 100;
    int page_ = 0;
    QString status_;
    QString search_;
};

} // namespace report
