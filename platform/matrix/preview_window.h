#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page.h"
#include "platform/matrix/page_setup.h"

#include <QDialog>
#include <functional>
#include <vector>

class QLabel;
class QScrollArea;
class QToolButton;

namespace matrix {

// The matrix job's preview: pages as the printer would put them on the form, one at a time,
// with page navigation, zoom, print (through the component's printer output) and save as
// PDF, text or ESC/P. Its buttons have object names so scripts can press them:
// btnPrimeira btnAnterior btnProxima btnUltima btnZoomMenos btnZoomMais btnImprimir btnSalvar
// btnFechar; the page counter is lblPagina. Page Down and Page Up turn the page, Ctrl+Home and
// Ctrl+End go to the first and the last.
class ERP_MATRIX_EXPORT PreviewWindow : public QDialog {
    Q_OBJECT
public:
    using PrintHandler = std::function<void(const std::vector<Page>& pages)>;

    PreviewWindow(std::vector<Page> pages, const PageSetup& setup, const QString& title,
                  QWidget* parent = nullptr);

    void setPrintHandler(PrintHandler handler) { printHandler_ = std::move(handler); }

    int pageCount() const { return int(pages_.size()); }
    int currentPage() const { return pages_.empty() ? 0 : current_ + 1; }  // 1-based; 0 without pages
    double zoom() const { return zoom_; }

    void showPage(int number);  // clamped to the pages there are
    void setZoom(double zoom);  // 1.0 is true size at the screen's resolution
    void print();
    // Asks for a file through the dialog service and saves; false when cancelled or failed.
    bool save();
    // By extension: .pdf drawn pages, .txt text rendering, anything else the ESC/P stream.
    // Throws file::FileError when the file could not be written (the old one is kept); false
    // when there is nothing to save.
    bool saveTo(const QString& path);

private:
    QToolButton* addButton(const QString& name, const QString& text, const std::function<void()>& action);
    void addPageKeys();
    void refresh();

    std::vector<Page> pages_;
    PageSetup setup_;
    int current_ = 0;
    double zoom_ = 1.0;
    PrintHandler printHandler_;
    QLabel* pageLabel_ = nullptr;
    QLabel* zoomLabel_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* view_ = nullptr;
    QWidget* toolbar_ = nullptr;
};

} // namespace matrix
