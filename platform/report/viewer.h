#pragma once

#include "platform/report/report_export.h"

#include "platform/report/screen_device.h"

#include <QList>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QListView;
class QPrinter;
class QPushButton;
class QScrollBar;
class QSplitter;
class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ui {
class Progress;
}

namespace report {

class PageView;
class PrintRun;
class Report;
class ThumbnailModel;

// Shows the pages of a report one at a time, at a zoom, with scroll bars, an outline of the
// groups and page thumbnails; navigates, searches the text of every page, and prints the pages
// it holds. Page and status changes are reported as signals.
//
// A report is produced into the viewer a page at a time: the first page at once, the rest in
// short slices while the event loop is idle, so that the person reads while the count grows
// ("Página 1 de 37..."). Whatever needs pages not made yet (a page past the last one made, the
// last page, a search, printing) makes them first, under a progress window with Cancelar.
class ERP_REPORT_EXPORT Viewer : public QWidget {
    Q_OBJECT
public:
    enum class ZoomSetting { PageWidth, WholePage, Percentage };

    explicit Viewer(QWidget* parent = nullptr);
    ~Viewer() override;

    // The report whose screen device this viewer is; the previous report is let go.
    void setReport(Report* report);
    Report* report() const { return report_; }
    // Runs the report into this viewer: the first page now, under a progress window titled with
    // the report's caption (or on the report's own progress when its caller follows the run),
    // whose Cancelar ends the run with ui::Abort; the rest while the event loop is idle.
    void produce();
    // Pages are still to be made.
    bool producing() const { return bool(run_); }
    // Makes pages now until `pageNo` of them are held or the report ends, under a progress
    // window. Its Cancelar stops the production and keeps the pages made: false then.
    bool produceUpTo(int pageNo);
    // Makes every page still to come; false when cancelled.
    bool produceAll();
    // Stops making pages; the pages made stay. Also happens as the viewer is hidden for good.
    void stopProducing();
    // The production was stopped before the report's end.
    bool interrupted() const { return interrupted_; }
    // Cancelar of the production going on while the person reads.
    QPushButton* cancelButton() const { return cancel_; }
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
    // Finds the text on every page (without regard to case; the pages still to come are made
    // first), shows the first page with a match and highlights the matches there. Returns the
    // number of matching runs.
    int findText(const QString& text);
    // The next page with a match after the current one (wrapping); false when there is none.
    bool findNext();

    // ---- printing ------------------------------------------------------------------------
    // Prints the report's pages through the print dialog: printer, page range, PDF file, or an
    // archive when the file name ends in .raf. The pages still to come are made first. False
    // when that or the dialog was cancelled.
    bool print();
    // Without a dialog, to a printer set up already; the pages still to come are made first
    // (ui::Abort when that is cancelled).
    void printTo(QPrinter& printer);

    void setPageColor(const QColor& color);
    void setDeadSpace(int pixels);
    QWidget* sidePanel() const;
    QTreeWidget* outlineTree() const { return outline_; }
    QListView* thumbnailList() const { return thumbnails_; }

signals:
    void pageChanged();
    void statusChanged();

protected:
    void hideEvent(QHideEvent* event) override;

private:
    template <typename Work>
    void runForeground(Work work, ui::Progress* progress);
    void produceSlice();
    void endRun(bool interrupted);
    void updateProduction();
    void showPageStatus();
    void appendOutline();
    void printHeld(QPrinter& printer, ui::Progress* progress);
    void setStatus(const QString& text);
    void showPage();
    void applyZoom();
    void updateHighlights();

    Report* report_ = nullptr;
    ScreenDevice device_;
    // After the device: a run ends (aborting its job on the device) before the device goes.
    std::unique_ptr<PrintRun> run_;
    bool inRun_ = false;     // pages are being made now (a slice, or in front of the person)
    bool stopWanted_ = false; // stop as soon as what is being made now ends
    bool interrupted_ = false;
    ui::Progress* running_ = nullptr; // the progress pages count on now
    QTimer idle_;
    QWidget* productionBar_;
    QLabel* productionLabel_;
    QPushButton* cancel_;
    size_t outlineShown_ = 0;
    std::vector<QTreeWidgetItem*> outlineParents_;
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
