/*
 * Holds a report's setup and chooses where it prints. print() picks a route by device type, and
 * the routes to a printer, a file or attached devices meet in printTo(), which makes one whole
 * PrintRun; the preview window instead leaves the making of pages to its viewer. ProgressScope
 * lends the report a progress window for the length of a route, and PrintRun picks it up from
 * progress(), so the scope must exist before printTo() is called. Element searches share one walk
 * over the bands.
 */
#include "platform/report/report.h"

#include "platform/report/archive_device.h"
#include "platform/report/calc_field.h"
#include "platform/report/painter_device.h"
#include "platform/report/pdf_device.h"
#include "platform/report/print_run.h"
#include "platform/report/report_error.h"
#include "platform/report/screen_device.h"
#include "platform/report/sub_report.h"
#include "platform/report/viewer.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progress.h"
#include "platform/ui/progress_dialog.h"
#include "platform/ui/progress_texts.h"

#include <QApplication>

#include <QDialog>
#include <QFile>
#include <QPrinter>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace report {

Report::Report(const QString& name)
    : name_(name),
      title_(*this, Band::Kind::Title),
      pageHeader_(*this, Band::Kind::PageHeader),
      detail_(*this, Band::Kind::Detail),
      summary_(*this, Band::Kind::Summary),
      pageFooter_(*this, Band::Kind::PageFooter)
{
}

// The device list is copied because a device may detach itself while it is being told, which would
// change the list under the loop.
Report::~Report()
{
    // A viewer may outlive the report it shows; it must not reach back into it.
    for (Device* device : std::vector<Device*>(devices_))
        device->reportDestroyed(*this);
}

QSizeF Report::pageSize() const
{
    // A 210 x 297 page set to landscape comes out as 297 x 210.
    return orientation_ == Orientation::Portrait ? pageSize_ : pageSize_.transposed();
}

Group& Report::addGroup(const QString& name, const QString& breakField)
{
    groups_.push_back(std::make_unique<Group>(*this, name, breakField));
    return *groups_.back();
}

namespace {
// Visits bands in nesting order. With groups A and B, A outermost, that is header A, header B,
// detail, footer B, footer A, between the title and page header and the summary and page footer.
template <typename Visit>
void forEachBand(Report& r, Visit visit)
{
    visit(r.title());
    visit(r.pageHeader());
    for (const auto& g : r.groups())
        visit(g->header());
    visit(r.detail());
    for (auto it = r.groups().rbegin(); it != r.groups().rend(); ++it)
        visit((*it)->footer());
    visit(r.summary());
    visit(r.pageFooter());
}
} // namespace

// The first match in band order wins; later elements are still visited but skipped. A subreport is
// compared by its own name before its child report is searched, so the outer element hides one of
// the same name inside it.
Element* Report::findElement(const QString& name) const
{
    Element* found = nullptr;
    auto* self = const_cast<Report*>(this);
    forEachBand(*self, [&](Band& band) {
        band.forEach([&](Element& e) {
            if (found)
                return;
            if (e.name().compare(name, Qt::CaseInsensitive) == 0)
                found = &e;
            else if (auto* sub = dynamic_cast<SubReport*>(&e))
                found = sub->report().findElement(name);
        });
    });
    return found;
}

std::vector<CalcField*> Report::calcFields() const
{
    std::vector<CalcField*> calcs;
    auto* self = const_cast<Report*>(this);
    forEachBand(*self, [&](Band& band) {
        band.forEach([&](Element& e) {
            if (auto* c = dynamic_cast<CalcField*>(&e))
                calcs.push_back(c);
        });
    });
    return calcs;
}

void Report::printTo(Device& device)
{
    PrintRun(*this, device).toEnd();
}

void Report::attachDevice(Device* device)
{
    // A device attached twice is kept once, otherwise it would receive the whole report twice.
    if (device && std::find(devices_.begin(), devices_.end(), device) == devices_.end())
        devices_.push_back(device);
}

void Report::detachDevice(Device* device) { std::erase(devices_, device); }

// The progress window of one run, unless the caller follows the run itself: created only when
// the pages are about to be made (never under a print dialog), gone when the run ends.
class Report::ProgressScope {
public:
    explicit ProgressScope(Report& report) : report_(report)
    {
        // A progress already set by the caller, or by an enclosing scope, is left alone; dialog_
        // then stays empty and the destructor resets nothing.
        if (report_.progress_)
            return;
        dialog_.emplace(QApplication::activeWindow(), report_.caption());
        dialog_->progress().start(0, ui::ProgressTexts::pages());
        report_.progress_ = &dialog_->progress();
    }
    ~ProgressScope()
    {
        // Cleared in the destructor's body, before dialog_ itself is destroyed, so the report does
        // not keep a pointer to a dead progress.
        if (dialog_)
            report_.progress_ = nullptr;
    }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

private:
    Report& report_;
    std::optional<ui::ProgressDialog> dialog_;
};

void Report::printToDevices()
{
    if (devices_.empty())
        throw ReportError(QStringLiteral("%1: nenhum dispositivo para imprimir").arg(name_));
    ProgressScope scope(*this);
    printAttached();
}

// Each device gets a run of its own: two devices mean the bands are made twice and the
// before-print event fires twice. The list is copied so a device may attach or detach meanwhile.
void Report::printAttached()
{
    for (Device* device : std::vector<Device*>(devices_))
        printTo(*device);
}

void Report::printToPrinter(QPrinter& printer)
{
    // The archive extension is tested before the PDF route, so a file name such as x.raf, in
    // either case, makes an archive whatever the printer's output format.
    const QString file = printer.outputFileName();
    if (!file.isEmpty() && file.endsWith(QLatin1Char('.') + ArchiveExtension, Qt::CaseInsensitive)) {
        ArchiveDevice archive(file);
        printTo(archive);
        return;
    }
    if (!PdfDevice::pdfFileOf(printer).isEmpty()) {
        printTo(*PdfDevice::forPrinter(printer));
        return;
    }
    printer.setFullPage(true);
    const bool range = printer.printRange() == QPrinter::PageRange;
    // Outside page-range mode both limits are passed as 0, whatever the printer's from and to
    // pages hold.
    PainterDevice device(printer, range ? printer.fromPage() : 0, range ? printer.toPage() : 0);
    printTo(device);
}

void Report::printOnScreen()
{
    // The window is on the stack and owns the layout and viewer as Qt children, so they go when
    // this returns, while the report still exists.
    QDialog window;
    window.setObjectName(QStringLiteral("ReportPreview"));
    window.setWindowTitle(caption());
    auto* layout = new QVBoxLayout(&window);
    auto* viewer = new Viewer(&window);
    layout->addWidget(viewer);
    window.resize(900, 700);
    viewer->setReport(this);
    // The first page now, the rest while the window is read.
    viewer->produce();
    ui::dialogs().showModal(&window);
}

void Report::printToPrinterDevice()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(caption());
    if (showPrintDialog_) {
        ui::PrintOptions options;
        options.pageNumbers = true;
        // A declined dialog returns quietly: no run starts and the before-print event does not
        // fire.
        if (!ui::dialogs().printSetup(printer, options))
            return;
    }
    ProgressScope scope(*this);
    printToPrinter(printer);
}

void Report::print()
{
    if (deviceType_.compare(Screen, Qt::CaseInsensitive) == 0) {
        if (devices_.empty())
            printOnScreen();
        else
            printToDevices();
    } else if (deviceType_.compare(Printer, Qt::CaseInsensitive) == 0) {
        printToPrinterDevice();
    } else if (deviceType_.compare(PdfFile, Qt::CaseInsensitive) == 0) {
        PdfDevice pdf(outputFileName_);
        ProgressScope scope(*this);
        printTo(pdf);
    } else {
        throw ReportError(QStringLiteral("Tipo de dispositivo desconhecido: '%1'").arg(deviceType_));
    }
}

} // namespace report
