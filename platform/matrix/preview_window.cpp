/*
 * Shows a finished job one page at a time and saves or prints it. Buttons and shortcut keys end in
 * showPage() or setZoom(), which clamp the request, store it and call refresh(), the one place
 * that updates the page view and both labels. Saving picks the format from the file's extension:
 * PDF is drawn with the same painter as the screen, the other formats replay the pages through a
 * sink. Printing hands all pages to the handler the owner has set.
 */
#include "platform/matrix/preview_window.h"

#include "platform/file/output_file.h"

#include "platform/matrix/escp_writer.h"
#include "platform/matrix/page_painter.h"
#include "platform/matrix/text_writer.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace matrix {

namespace {

// Ascending order matters: the zoom buttons search this list from either end, and its first and
// last entries are the limits of setZoom().
constexpr std::array<double, 7> zoomSteps = {0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0};
constexpr double pdfResolution = 600.0;

// Paints one page of the preview at the zoom the window asks for.
class PageView : public QWidget {
public:
    PageView(const PageSetup& setup, QWidget* parent) : QWidget(parent), painter_(setup) {}

    // Hides QWidget::show(). The page is only pointed at, so it must outlive its display here;
    // null leaves the view blank.
    void show(const Page* page, double pixelsPerInch)
    {
        page_ = page;
        pixelsPerInch_ = pixelsPerInch;
        const QSizeF size = page ? painter_.pageSizeInches(*page) * pixelsPerInch : QSizeF();
        // The outline's right and bottom edges fall on the pixel just past the page's size, hence
        // one more pixel each way.
        setFixedSize(size.toSize() + QSize(1, 1));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (!page_)
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        painter_.paint(p, *page_, pixelsPerInch_);
    }

private:
    PagePainter painter_;
    const Page* page_ = nullptr;
    double pixelsPerInch_ = 96.0;
};

// Each save is written beside the file and renamed over it only when whole (file::OutputFile).
bool savePdf(const QString& path, const std::vector<Page>& pages, const PageSetup& setup)
{
    if (pages.empty())
        return false;
    const PagePainter pagePainter(setup);
    file::OutputFile out(path);
    {
        // The inner block ends the painter and the writer before commit(), so that the PDF's
        // closing data is in the file by then.
        QPdfWriter writer(&out);
        writer.setResolution(int(pdfResolution));
        writer.setPageMargins(QMarginsF());
        // The first page's size has to be set before the painter begins, as begin() already starts
        // that page.
        writer.setPageSize(QPageSize(pagePainter.pageSizeInches(pages.front()), QPageSize::Inch));
        QPainter painter;
        if (!painter.begin(&writer))
            out.fail(0);
        // A painter that failed to begin is not active, so no page is drawn then.
        for (size_t i = 0; painter.isActive() && i < pages.size(); ++i) {
            if (i > 0) {
                // A new size takes effect with the next newPage(), so it is set just before it.
                // Pages can differ in size when text overruns the form.
                writer.setPageSize(QPageSize(pagePainter.pageSizeInches(pages[i]), QPageSize::Inch));
                writer.newPage();
            }
            // The writer's resolution is the same number, so an inch on the form is an inch in the
            // PDF.
            pagePainter.paint(painter, pages[i], pdfResolution);
        }
        if (painter.isActive() && !painter.end())
            out.fail(0);
    }
    out.commit();
    return true;
}

template <typename Sink>
bool saveThrough(const QString& path, const std::vector<Page>& pages, const PageSetup& setup)
{
    file::OutputFile out(path);
    Sink sink(&out);
    // Replays the stored pages in the order a running Job would use, so a sink cannot tell the two
    // apart.
    sink.begin(setup);
    for (const Page& page : pages)
        sink.page(page);
    sink.end();
    out.commit();
    return true;
}

// A name typed without an extension takes the one of the type chosen ("PDF (*.pdf)"), which
// then decides the format; a name with one keeps it.
QString withChosenExtension(const QString& path, const QString& filter)
{
    // Any suffix counts as an extension: "lista.v2" stays as typed, and saveTo() then writes it as
    // ESC/P.
    if (!QFileInfo(path).suffix().isEmpty())
        return path;
    static const QRegularExpression pattern(QStringLiteral("\\*\\.(\\w+)"));
    const QRegularExpressionMatch match = pattern.match(filter);
    // With the type "Texto (*.txt)" the pattern captures "txt", so "lista" becomes "lista.txt".
    return match.hasMatch() ? path + u'.' + match.captured(1) : path;
}

} // namespace

PreviewWindow::PreviewWindow(std::vector<Page> pages, const PageSetup& setup, const QString& title,
                             QWidget* parent)
    : QDialog(parent), pages_(std::move(pages)), setup_(setup)
{
    setObjectName(QStringLiteral("MatrixPreview"));
    setWindowTitle(title);
    resize(1000, 700);

    // The toolbar and its layout must exist before the first addButton(), which appends to that
    // layout. Buttons and labels appear in the order they are added here.
    toolbar_ = new QWidget(this);
    auto* bar = new QHBoxLayout(toolbar_);
    bar->setContentsMargins(4, 4, 4, 4);
    addButton(QStringLiteral("btnPrimeira"), QStringLiteral("|<"), [this] { showPage(1); });
    addButton(QStringLiteral("btnAnterior"), QStringLiteral("<"), [this] { showPage(currentPage() - 1); });
    pageLabel_ = new QLabel(toolbar_);
    pageLabel_->setObjectName(QStringLiteral("lblPagina"));
    bar->addWidget(pageLabel_);
    addButton(QStringLiteral("btnProxima"), QStringLiteral(">"), [this] { showPage(currentPage() + 1); });
    addButton(QStringLiteral("btnUltima"), QStringLiteral(">|"), [this] { showPage(pageCount()); });
    addButton(QStringLiteral("btnZoomMenos"), QStringLiteral("-"), [this] {
        // Searching from the largest step down finds the nearest one below the current zoom: 1.5
        // goes to 1.25, and a zoom of 1.1 set by code goes to 1.0. The small tolerance keeps a
        // step from being taken as smaller than itself.
        const auto it = std::find_if(zoomSteps.rbegin(), zoomSteps.rend(), [this](double z) { return z < zoom_ - 1e-9; });
        setZoom(it != zoomSteps.rend() ? *it : zoomSteps.front());
    });
    zoomLabel_ = new QLabel(toolbar_);
    bar->addWidget(zoomLabel_);
    addButton(QStringLiteral("btnZoomMais"), QStringLiteral("+"), [this] {
        // The mirror image: the first step above the current zoom, or the largest when there is
        // none.
        const auto it = std::find_if(zoomSteps.begin(), zoomSteps.end(), [this](double z) { return z > zoom_ + 1e-9; });
        setZoom(it != zoomSteps.end() ? *it : zoomSteps.back());
    });
    addButton(QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"), [this] { print(); });
    addButton(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"), [this] { save(); });
    bar->addStretch();
    addButton(QStringLiteral("btnFechar"), QStringLiteral("Fechar"), [this] { accept(); });

    view_ = new PageView(setup_, this);
    scroll_ = new QScrollArea(this);
    // The scroll area takes ownership of the view.
    scroll_->setWidget(view_);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolbar_);
    layout->addWidget(scroll_);
    addPageKeys();
    // Comes last because it uses the view and both labels.
    refresh();
}

void PreviewWindow::addPageKeys()
{
    // From anywhere in the window, the page scrolled within or not.
    const std::pair<QKeySequence, std::function<void()>> keys[] = {
        {QKeySequence(Qt::Key_PageDown), [this] { showPage(currentPage() + 1); }},
        {QKeySequence(Qt::Key_PageUp), [this] { showPage(currentPage() - 1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { showPage(1); }},
        {QKeySequence(Qt::CTRL | Qt::Key_End), [this] { showPage(pageCount()); }},
    };
    for (const auto& [sequence, action] : keys) {
        auto* key = new QAction(this);
        key->setShortcut(sequence);
        // Lets the keys work whichever child of the window has the focus.
        key->setShortcutContext(Qt::WindowShortcut);
        // connect() keeps its own copy of the action, so the local table may go away when this
        // method returns.
        connect(key, &QAction::triggered, this, action);
        addAction(key);
    }
}

QToolButton* PreviewWindow::addButton(const QString& name, const QString& text, const std::function<void()>& action)
{
    auto* button = new QToolButton(toolbar_);
    button->setObjectName(name);
    button->setText(text);
    connect(button, &QToolButton::clicked, this, action);
    toolbar_->layout()->addWidget(button);
    return button;
}

void PreviewWindow::showPage(int number)
{
    // Going past either end stays on the first or last page: page 9 of 5 gives index 4. The inner
    // max keeps the range valid without pages, where the index becomes 0.
    current_ = std::clamp(number, 1, std::max(1, pageCount())) - 1;
    refresh();
}

void PreviewWindow::setZoom(double zoom)
{
    // Values between the steps are kept as given; only those outside the first and last step are
    // pulled in.
    zoom_ = std::clamp(zoom, zoomSteps.front(), zoomSteps.back());
    refresh();
}

void PreviewWindow::print()
{
    // Without a handler the button does nothing. The handler gets every page, not just the one
    // shown.
    if (printHandler_)
        printHandler_(pages_);
}

bool PreviewWindow::save()
{
    QString chosen;
    const QString typed = ui::dialogs().saveFileName(
        QStringLiteral("Salvar impressão"), {},
        QStringLiteral("PDF (*.pdf);;Texto (*.txt);;Impressora matricial (*.prn)"), true, &chosen);
    if (typed.isEmpty())
        return false;
    // The extension is completed before saveTo(), which goes by the extension alone.
    const QString path = withChosenExtension(typed, chosen);
    try {
        // Two outcomes reach the user differently: false means there were no pages, while a failed
        // write arrives as a FileError with its own message.
        if (saveTo(path))
            return true;
        ui::dialogs().messageBox(ui::MessageKind::Error, windowTitle(),
                                 QStringLiteral("Não há páginas para salvar em \"%1\".").arg(path));
    } catch (const file::FileError& failure) {
        // The old file stays; the reason (disk full, a folder that cannot be written, a device).
        ui::dialogs().messageBox(ui::MessageKind::Error, windowTitle(), failure.message());
    }
    return false;
}

bool PreviewWindow::saveTo(const QString& path)
{
    if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        return savePdf(path, pages_, setup_);
    if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        return saveThrough<TextWriter>(path, pages_, setup_);
    return saveThrough<EscpWriter>(path, pages_, setup_);
}

void PreviewWindow::refresh()
{
    // On a 96 dpi screen a zoom of 1.5 gives 144 pixels per inch.
    const double pixelsPerInch = logicalDpiX() * zoom_;
    // The pointer stays valid because pages_ does not change after construction. It is null
    // without pages, when the label reads page 0 of 0.
    static_cast<PageView*>(view_)->show(pages_.empty() ? nullptr : &pages_[current_], pixelsPerInch);
    pageLabel_->setText(QStringLiteral("Página %1 de %2").arg(currentPage()).arg(pageCount()));
    zoomLabel_->setText(QStringLiteral("%1%").arg(qRound(zoom_ * 100)));
}

} // namespace matrix
