/*
 * Shows a report's pages while they are still being made, and zooms, searches and prints them.
 * produce() makes the first page at once; the rest come in short slices from a timer, or in a
 * foreground loop when a jump, a search or printing needs them sooner. Pages land in device_,
 * whose signals bring the view and the status up to date. run_ is set while a run is open, inRun_
 * while pages are being made further up the call stack, and stopWanted_ asks for that work to end.
 * Code reached from inside page making must therefore request a stop, not destroy the run.
 */
#include "platform/report/viewer.h"

#include "platform/ui/progress_dialog.h"

#include "platform/report/archive_device.h"
#include "platform/report/page_view.h"
#include "platform/report/painter_device.h"
#include "platform/report/pdf_device.h"
#include "platform/report/print_run.h"
#include "platform/report/report.h"
#include "platform/report/thumbnail_model.h"
#include "platform/ui/abort.h"
#include "platform/ui/application.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progress_texts.h"

#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QListView>
#include <QPrinter>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>
#include <optional>

namespace report {

namespace {
// Longest stretch of page making between two turns of the event loop while the person reads.
constexpr qint64 kSliceMs = 25;
} // namespace

Viewer::Viewer(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    splitter_ = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(splitter_, 1);

    productionBar_ = new QWidget(this);
    productionBar_->setObjectName(QStringLiteral("productionBar"));
    auto* bar = new QHBoxLayout(productionBar_);
    bar->setContentsMargins(4, 2, 4, 2);
    productionLabel_ = new QLabel(productionBar_);
    cancel_ = new QPushButton(ui::ProgressTexts::cancel(), productionBar_);
    cancel_->setObjectName(QStringLiteral("cancelProduction"));
    cancel_->setFocusPolicy(Qt::NoFocus);
    cancel_->setToolTip(QString::fromUtf8("Parar de gerar páginas; as geradas ficam"));
    bar->addWidget(productionLabel_, 1);
    bar->addWidget(cancel_);
    layout->addWidget(productionBar_);
    productionBar_->hide();
    connect(cancel_, &QPushButton::clicked, this, [this] { stopProducing(); });
    // A zero interval fires once the pending events are handled, so input gets its turn between
    // two slices.
    idle_.setInterval(0);
    connect(&idle_, &QTimer::timeout, this, [this] { produceSlice(); });

    side_ = new QTabWidget(splitter_);
    side_->setFocusPolicy(Qt::NoFocus);
    outline_ = new QTreeWidget(side_);
    outline_->setFocusPolicy(Qt::NoFocus);
    outline_->header()->hide();
    thumbnails_ = new QListView(side_);
    thumbnails_->setFocusPolicy(Qt::NoFocus);
    thumbnails_->setViewMode(QListView::ListMode);
    thumbnails_->setIconSize(QSize(ThumbnailModel::kWidth, ThumbnailModel::kWidth * 3 / 2));
    thumbnails_->setUniformItemSizes(true);
    thumbnailModel_ = new ThumbnailModel(device_, this);
    thumbnails_->setModel(thumbnailModel_);
    side_->addTab(outline_, QStringLiteral("Estrutura"));
    side_->addTab(thumbnails_, QStringLiteral("Miniaturas"));

    view_ = new PageView(splitter_);
    splitter_->addWidget(side_);
    splitter_->addWidget(view_);
    splitter_->setStretchFactor(1, 1);
    splitter_->setSizes({150, 800});
    side_->hide();

    connect(view_, &PageView::resized, this, [this] { applyZoom(); });
    // The item carries the page number that appendOutline() stored in it.
    connect(outline_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { gotoPage(item->data(0, Qt::UserRole).toInt()); });
    // Rows count from 0, pages from 1.
    connect(thumbnails_, &QListView::clicked, this, [this](const QModelIndex& index) { gotoPage(index.row() + 1); });

    connect(&device_, &ScreenDevice::started, this, [this] {
        // Zero means no page is shown; the first pageAdded then goes to page 1. The view's page
        // pointer is dropped too, as it points into the device's list.
        page_ = 0;
        view_->setPage(nullptr);
        // clear() deletes the items, so the parent pointers kept for appendOutline() must go with
        // them.
        outline_->clear();
        outlineShown_ = 0;
        outlineParents_.clear();
        setStatus(QString::fromUtf8("Gerando páginas..."));
    });
    connect(&device_, &ScreenDevice::pageAdded, this, [this](int) {
        if (page_ == 0)
            gotoPage(1);
        else
            view_->setPage(&device_.pages()[page_ - 1]); // the list may have moved in memory
        showPageStatus();
    });
    connect(&device_, &ScreenDevice::reportGone, this, [this](Report* gone) {
        if (report_ != gone)
            return;
        endRun(true); // a run does not outlive its report
        // Cleared so that neither setReport() nor the destructor detaches from a report that is
        // gone.
        report_ = nullptr;
    });
    connect(&device_, &ScreenDevice::finished, this, [this] {
        appendOutline();
        if (page_ == 0 && pageCount() > 0)
            gotoPage(1);
        showPageStatus();
    });
}

Viewer::~Viewer()
{
    // A run still going ends without telling anyone: the window around may be half gone.
    device_.blockSignals(true);
    blockSignals(true);
    idle_.stop();
    // The run was built on both the report and the device, so it goes before the two are
    // separated.
    run_.reset();
    if (report_)
        report_->detachDevice(&device_);
}

// The report is not owned; the viewer only attaches its device to it. Null is allowed and leaves
// the viewer without a report, in which case produce() makes nothing.
void Viewer::setReport(Report* report)
{
    endRun(true);
    if (report_)
        report_->detachDevice(&device_);
    report_ = report;
    if (report_) {
        report_->attachDevice(&device_);
        side_->setVisible(report_->outlineVisible() || report_->thumbnailsVisible());
        side_->setTabVisible(0, report_->outlineVisible());
        side_->setTabVisible(1, report_->thumbnailsVisible());
    }
}

// ---- production --------------------------------------------------------------------------------

// Makes pages in front of the person, counting on `progress`. A failure or a cancel ends the
// production and reaches the caller.
template <typename Work>
void Viewer::runForeground(Work work, ui::Progress* progress)
{
    // While this is set, timer slices and further calls of produce() return at once, even if a
    // dialog lets events through.
    inRun_ = true;
    running_ = progress;
    try {
        work();
    } catch (...) {
        inRun_ = false;
        running_ = nullptr;
        stopWanted_ = false;
        // The flag has to be down by now: with inRun_ set, endRun() would only ask for a stop and
        // leave the run open.
        endRun(true);
        throw;
    }
    inRun_ = false;
    running_ = nullptr;
    if (run_) {
        // The progress may belong to a dialog local to the caller, so the run must not keep the
        // pointer after this call.
        run_->setProgress(nullptr);
        if (run_->ended() || stopWanted_)
            endRun(!run_->complete());
    }
    stopWanted_ = false;
    updateProduction();
}

void Viewer::produce()
{
    if (inRun_)
        return; // asked again while its first page is being made
    endRun(true);
    if (!report_)
        return;
    interrupted_ = false;
    stopWanted_ = false;
    // Filled only when the report brings no progress of its own. It is declared out here so that
    // the dialog outlives the work that uses it.
    std::optional<ui::ProgressDialog> dialog;
    ui::Progress* progress = report_->progress();
    if (!progress)
        progress = &dialog.emplace(window(), report_->caption()).progress();
    runForeground([&] {
        if (dialog)
            progress->start(0, ui::ProgressTexts::pages());
        run_ = std::make_unique<PrintRun>(*report_, device_);
        run_->setProgress(progress);
        // Only the first page is made here; updateProduction(), at the end of runForeground(),
        // starts the timer for the rest.
        run_->nextPage();
    }, progress);
}

bool Viewer::produceUpTo(int pageNo)
{
    // True means "not cancelled", not that the page exists: with 12 pages and no run left, asking
    // for page 40 returns true, and gotoPage() settles on page 12.
    if (!run_ || inRun_ || pageCount() >= pageNo)
        return true;
    ui::ProgressDialog dialog(window(), report_ ? report_->caption() : QString());
    ui::Progress& progress = dialog.progress();
    try {
        // The dialog lets the event loop turn: from here on no slice runs in between.
        runForeground([&] {
            progress.start(0, ui::ProgressTexts::pages());
            progress.advance(pageCount());
            run_->setProgress(&progress);
            while (pageCount() < pageNo && run_->nextPage()) {
            }
        }, &progress);
    } catch (const ui::Abort&) {
        // Only a cancel becomes false; other failures pass on to the caller. In both cases
        // runForeground() has already ended the run.
        return false;
    }
    return true;
}

// The limit is out of reach, so the loop goes on until the run has no next page.
bool Viewer::produceAll() { return produceUpTo(std::numeric_limits<int>::max()); }

void Viewer::produceSlice()
{
    if (!run_ || inRun_)
        return; // pages made in front of the person: that loop goes on
    inRun_ = true;
    QElapsedTimer clock;
    clock.start();
    // Stays true when a stop comes before the last page, which lets the end of the slice tell an
    // interrupted run from a finished one.
    bool more = true;
    ui::dispatch([&] {
        try {
            // Time is checked between pages, not within one: pages of 10 ms each start at 0, 10
            // and 20 ms, and the slice ends at about 30.
            while (!stopWanted_ && clock.elapsed() < kSliceMs && (more = run_->nextPage())) {
            }
        } catch (...) {
            inRun_ = false;
            stopWanted_ = false;
            endRun(true); // a query that fails stops the pages here; the person reads why
            throw;
        }
    });
    // The handler above lowered the flag and ended the run, so nothing is left to settle here.
    if (!inRun_)
        return;
    inRun_ = false;
    if (!more || stopWanted_)
        endRun(more);
    stopWanted_ = false;
    updateProduction();
}

void Viewer::stopProducing()
{
    if (inRun_) {
        // Pages are being made below this call: they stop at the next page.
        stopWanted_ = true;
        // Set only for foreground work, whose loop does not test stopWanted_ itself; a slice does,
        // and needs nothing more.
        if (running_)
            running_->cancel();
        return;
    }
    endRun(true);
}

void Viewer::endRun(bool interrupted)
{
    if (inRun_) {
        stopProducing(); // not under the loop that makes the pages: it ends the run itself
        return;
    }
    idle_.stop();
    if (!run_)
        return;
    // Taken out of the member first, so that whatever is called back while the run is destroyed
    // already finds run_ empty.
    std::unique_ptr<PrintRun> run = std::move(run_);
    // Asked before the run is destroyed. A run that made all its pages does not count as
    // interrupted, whatever the caller passed.
    interrupted_ = interrupted && !run->complete();
    run.reset(); // aborts the job when it has not ended: the device keeps the pages made
    updateProduction();
    showPageStatus();
}

void Viewer::updateProduction()
{
    const bool on = bool(run_);
    if (on && !idle_.isActive())
        idle_.start();
    productionBar_->setVisible(on);
    if (on)
        productionLabel_->setText(QString::fromUtf8("Gerando páginas: %1").arg(pageCount()));
    // Called after each slice, so the outline grows along with the pages.
    appendOutline();
}

void Viewer::showPageStatus()
{
    if (pageCount() == 0) {
        setStatus(device_.isRunning() || run_ ? QString::fromUtf8("Gerando páginas...")
                                              : QStringLiteral("Nenhuma página"));
        return;
    }
    // Reads "Página 3 de 12..." while pages are being made and "Página 3 de 12 (interrompido)"
    // after a stop. page_ can still be 0 here, hence the lower bound.
    QString text = QString::fromUtf8("Página %1 de %2").arg(std::max(page_, 1)).arg(pageCount());
    if (run_ || device_.isRunning())
        text += QStringLiteral("...");
    else if (interrupted_)
        text += QStringLiteral(" (interrompido)");
    setStatus(text);
}

void Viewer::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Closed (not minimised): nobody reads, and the report's rows may go away.
    if (!event->spontaneous())
        stopProducing();
}

void Viewer::openArchive(const QString& fileName)
{
    // The pages enter the device without a run or a report, which is why paging and printing cope
    // with a null report_.
    ArchiveDevice::Contents contents = ArchiveDevice::read(fileName);
    device_.setPages(std::move(contents.pages), std::move(contents.outline));
}

// Points into the device's list, so it holds only until that list changes.
const Page* Viewer::currentPage() const { return page_ > 0 ? &device_.pages()[page_ - 1] : nullptr; }

void Viewer::setZoomSetting(ZoomSetting setting)
{
    zoomSetting_ = setting;
    applyZoom();
}

void Viewer::setZoomPercentage(int percent)
{
    zoomPercentage_ = std::max(1, percent);
    // Without this the next resize would go back to fitting the page and lose the percentage.
    zoomSetting_ = ZoomSetting::Percentage;
    applyZoom();
}

double Viewer::scale() const { return view_->scale(); }

void Viewer::applyZoom()
{
    const QSizeF page = view_->pageSizeAt100();
    const double dead = 2.0 * view_->deadSpace();
    const QSize area = view_->viewport()->size();
    // Room for the vertical scroll bar, which page width always needs.
    const double widthRoom = area.width() - dead
                             - (view_->verticalScrollBar()->isVisible() ? 0 : view_->verticalScrollBar()->sizeHint().width());
    // For a page 800 pixels wide at 100 %, an area of 840, a dead space of 10 and a visible scroll
    // bar, page width gives (840 - 20) / 800 = 1.025.
    double k = zoomPercentage_ / 100.0;
    if (zoomSetting_ == ZoomSetting::PageWidth)
        k = widthRoom / page.width();
    else if (zoomSetting_ == ZoomSetting::WholePage)
        k = std::min((area.width() - dead) / page.width(), (area.height() - dead) / page.height());
    // An area smaller than the dead space gives no positive scale; the old one then stays.
    if (k > 0 && std::abs(k - view_->scale()) > 1e-9)
        view_->setScale(k);
}

void Viewer::gotoPage(int pageNo)
{
    if (pageNo > pageCount())
        produceUpTo(pageNo); // cancelled: the last page made
    if (pageCount() == 0)
        return;
    // The return above guarantees at least one page, which the clamp needs for a valid range. With
    // 12 pages, 0 becomes 1 and 15 becomes 12, so priorPage() and nextPage() need no checks.
    const int target = std::clamp(pageNo, 1, pageCount());
    const bool changed = target != page_;
    page_ = target;
    // Set even when the number is unchanged, since the page may lie elsewhere in memory by now.
    view_->setPage(&device_.pages()[page_ - 1]);
    applyZoom();
    updateHighlights();
    if (changed)
        emit pageChanged();
    showPageStatus();
}

void Viewer::firstPage() { gotoPage(1); }
void Viewer::priorPage() { gotoPage(page_ - 1); }
void Viewer::nextPage() { gotoPage(page_ + 1); }
void Viewer::lastPage()
{
    // After a cancel the last page made so far is shown.
    produceAll();
    gotoPage(pageCount());
}

QScrollBar* Viewer::verticalScrollBar() const { return view_->verticalScrollBar(); }
QScrollBar* Viewer::horizontalScrollBar() const { return view_->horizontalScrollBar(); }
int Viewer::clientHeight() const { return view_->viewport()->height(); }

void Viewer::setStatus(const QString& text)
{
    if (text == status_)
        return;
    status_ = text;
    emit statusChanged();
}

void Viewer::appendOutline()
{
    const std::vector<OutlineEntry>& entries = device_.outline();
    for (; outlineShown_ < entries.size(); ++outlineShown_) {
        const OutlineEntry& e = entries[outlineShown_];
        // outlineParents_ holds the latest item of each level down to the current one. A level
        // that skips ahead is pulled back: with one parent held, level 3 becomes 1, a child of
        // that parent. For levels 0, 1, 1 the list is cut to one entry before the third item,
        // which makes it a sibling of the second.
        const int level = std::clamp(e.level, 0, int(outlineParents_.size()));
        outlineParents_.resize(level);
        auto* item = level == 0 ? new QTreeWidgetItem(outline_) : new QTreeWidgetItem(outlineParents_.back());
        item->setText(0, e.text);
        item->setData(0, Qt::UserRole, e.page);
        outlineParents_.push_back(item);
    }
}

namespace {
QList<QRectF> matchesOn(const Page& page, const QString& text)
{
    QList<QRectF> boxes;
    // An empty string is contained in every text and would mark all runs.
    if (text.isEmpty())
        return boxes;
    // One box per run, however often the text occurs in it; findText() adds up these boxes.
    for (const DisplayItem& item : page.items)
        if (const auto* t = std::get_if<TextRun>(&item); t && t->text.contains(text, Qt::CaseInsensitive))
            boxes << t->box;
    return boxes;
}
} // namespace

void Viewer::updateHighlights()
{
    view_->setHighlights(currentPage() ? matchesOn(*currentPage(), search_) : QList<QRectF>());
}

int Viewer::findText(const QString& text)
{
    // The result is not needed: after a cancel the search covers the pages made so far.
    produceAll();
    // Stored before gotoPage(), which highlights by it.
    search_ = text;
    int total = 0;
    int firstPage = 0;
    for (const Page& p : device_.pages()) {
        const int n = int(matchesOn(p, text).size());
        if (n > 0 && firstPage == 0)
            firstPage = p.number;
        total += n;
    }
    if (firstPage > 0)
        gotoPage(firstPage);
    // Needed when nothing was found: no page change has then removed the marks of the previous
    // search.
    updateHighlights();
    return total;
}

bool Viewer::findNext()
{
    const int count = pageCount();
    for (int step = 1; step <= count; ++step) {
        // Wraps round and tries the current page last: on page 4 of 5 the order is 5, 1, 2, 3, 4.
        // Without pages the loop does not run, so there is no division by zero.
        const int candidate = (page_ - 1 + step) % count + 1;
        if (!matchesOn(device_.pages()[candidate - 1], search_).isEmpty()) {
            gotoPage(candidate);
            return true;
        }
    }
    return false;
}

namespace {
// The held pages onto a device, one progress step each; a cancel or a failure aborts the job
// (a file is then not written).
void copyPages(Device& out, const std::vector<Page>& pages, ui::Progress* progress)
{
    try {
        // Copied on purpose: addPage() takes its page over, and the viewer still shows the
        // original.
        for (Page page : pages) {
            out.addPage(std::move(page));
            if (progress)
                progress->step();
        }
        out.endJob();
    } catch (...) {
        out.abortJob();
        throw;
    }
}
} // namespace

void Viewer::printTo(QPrinter& printer)
{
    // A cancel ends the call here, so that a report with pages lacking is not printed.
    if (!produceAll())
        ui::abort();
    printHeld(printer, nullptr);
}

void Viewer::printHeld(QPrinter& printer, ui::Progress* progress)
{
    const QString title = report_ ? report_->caption() : QString();
    const QString file = printer.outputFileName();
    // The file extension alone selects the archive. It gets the outline as well as the pages, and
    // the report's name instead of its caption.
    if (!file.isEmpty() && file.endsWith(QStringLiteral(".%1").arg(Report::ArchiveExtension), Qt::CaseInsensitive)) {
        ArchiveDevice archive(file);
        archive.beginJob(report_ ? report_->name() : QString());
        for (const OutlineEntry& e : device_.outline())
            archive.addOutline(e);
        copyPages(archive, device_.pages(), progress);
        return;
    }
    if (!PdfDevice::pdfFileOf(printer).isEmpty()) {
        // Written whole or not at all; a failure (file::FileError) reaches the caller.
        const std::unique_ptr<PdfDevice> pdf = PdfDevice::forPrinter(printer);
        pdf->beginJob(title);
        copyPages(*pdf, device_.pages(), progress);
        return;
    }
    // Puts the origin at the paper's corner instead of that of the printable area.
    printer.setFullPage(true);
    const bool range = printer.printRange() == QPrinter::PageRange;
    PainterDevice out(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    copyPages(out, device_.pages(), progress);
}

bool Viewer::print()
{
    if (!produceAll())
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (report_)
        printer.setDocName(report_->caption());
    ui::PrintOptions options;
    options.pageNumbers = true;
    // Keeps the page range valid when the report has no pages.
    options.maxPage = std::max(1, pageCount());
    if (!ui::dialogs().printSetup(printer, options))
        return false;
    // The print dialog is gone before the progress comes.
    ui::ProgressDialog dialog(window(), report_ ? report_->caption() : QString());
    dialog.progress().start(pageCount(), ui::ProgressTexts::pages());
    // False stands for a cancel before this point; one during the copying leaves as an exception
    // from copyPages().
    printHeld(printer, &dialog.progress());
    return true;
}

void Viewer::setPageColor(const QColor& color) { view_->setPageColor(color); }
void Viewer::setDeadSpace(int pixels) { view_->setDeadSpace(pixels); }
QWidget* Viewer::sidePanel() const { return side_; }

} // namespace report
