/*
 * Runs one print job at a time. Abrir() gathers the sinks, which are the observers plus either a
 * page collector for the preview or an ESC/P writer on the chosen output, and creates the Job that
 * feeds them. The placing calls and Novapagina() go to that Job and are refused with a warning
 * when none is open. Fechar() ends it, then shows the preview or completes the output. Printing
 * from the preview opens an output of its own and replays the collected pages into it.
 */
#include "platform/matrix/print_component.h"

#include "platform/file/output_file.h"
#include "platform/matrix/escp_writer.h"
#include "platform/matrix/job.h"
#include "platform/matrix/page_collector.h"
#include "platform/matrix/preview_window.h"
#include "platform/matrix/raw_print_device.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/progress.h"

#include <QFile>

#include <algorithm>

#include <sys/stat.h>

namespace matrix {

namespace {

// Every refusal and output failure of the component reaches the user this way.
void warn(const QString& text)
{
    ui::dialogs().messageBox(ui::MessageKind::Warning, PrintComponent::messageCaption(), text);
}

// A printer port (a character device such as /dev/usb/lp0) takes the bytes as they come; only
// a file is written whole or not at all.
bool isPrinterPort(const QString& path)
{
    struct stat st;
    // A path that does not exist yet fails stat() and so counts as a file to be created.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISCHR(st.st_mode);
}

// A path wins over a queue; a path is either a file or a printer port. On failure the result is
// null and the reason is in `error`.
std::unique_ptr<QIODevice> openOutput(const QString& path, const QString& queue, const QString& title,
                                      QString* error)
{
    std::unique_ptr<QIODevice> device;
    if (!path.isEmpty() && !isPrinterPort(path)) {
        // A file: written beside it and renamed in only when the whole job was written.
        try {
            return std::make_unique<file::OutputFile>(path);
        } catch (const file::FileError& refused) {
            *error = refused.message();
            return nullptr;
        }
    }
    if (!path.isEmpty())
        device = std::make_unique<QFile>(path);
    else
        device = std::make_unique<RawPrintDevice>(queue, title);
    if (!device->open(QIODevice::WriteOnly)) {
        *error = device->errorString();
        return nullptr;
    }
    return device;
}

// Each kind of output has its own last step, and only its success means the job was delivered: a
// print job is finished, a file is committed, a port is flushed.
bool finishOutput(QIODevice* device)
{
    if (auto* job = qobject_cast<RawPrintDevice*>(device))
        return job->finish();
    if (auto* file = dynamic_cast<file::OutputFile*>(device)) {
        try {
            file->commit();
        } catch (const file::FileError&) {
            return false; // the reason is the device's error string
        }
        return true;
    }
    if (auto* file = qobject_cast<QFile*>(device)) {
        // Flushed on its own first because close() returns no result.
        const bool flushed = file->flush();
        file->close();
        return flushed && file->error() == QFileDevice::NoError;
    }
    return true;
}

} // namespace

// Tested from the narrowest pitch to the widest, so with several flags set the narrowest wins;
// with none the item follows the job's default.
Pitch pitchOf(Fonte fonte)
{
    if (fonte.testFlag(Comp20))
        return Pitch::Cpi20;
    if (fonte.testFlag(Comp17))
        return Pitch::Cpi17;
    if (fonte.testFlag(Comp12))
        return Pitch::Cpi12;
    if (fonte.testFlag(Comp10))
        return Pitch::Cpi10;
    return Pitch::Default;
}

PrintComponent::PrintComponent(QObject* parent) : QObject(parent) {}

PrintComponent::~PrintComponent() = default;

QString PrintComponent::messageCaption()
{
    return QStringLiteral(".:: Impressão matricial ::.");
}

int PrintComponent::currentPageNumber() const
{
    return job_ ? job_->currentPage().number() : 0;
}

void PrintComponent::setMargins(double leftInches, int topLines)
{
    leftMargin_ = std::max(0.0, leftInches);
    topMargin_ = std::max(0, topLines);
}

void PrintComponent::addObserver(PageSink* sink)
{
    // A sink registered twice would receive every page twice.
    if (std::find(observers_.begin(), observers_.end(), sink) == observers_.end())
        observers_.push_back(sink);
}

void PrintComponent::removeObserver(PageSink* sink)
{
    std::erase(observers_, sink);
}

PageSetup PrintComponent::setupFromSettings() const
{
    PageSetup setup;
    setup.linesPerInch = lpp_ == Oito ? 8 : 6;
    // The cast relies on the setting's numbers being those of Pitch, which are characters per
    // inch.
    setup.defaultPitch = static_cast<Pitch>(int(defaultPitch_));
    setup.lines = std::max(1, lines_);
    setup.columns = columns_;
    setup.leftMarginInches = leftMargin_;
    setup.topMarginLines = topMargin_;
    setup.codePage = codePage_;
    return setup;
}

void PrintComponent::Abrir()
{
    if (job_) {
        warn(QStringLiteral("Já existe uma impressão aberta; feche-a antes de abrir outra."));
        return;
    }
    // The job works on a copy of the list: observers added or removed later count from the next
    // Abrir(), and one removed meanwhile is still called until this job ends.
    std::vector<PageSink*> sinks = observers_;
    if (preview_) {
        // With a preview no printer output is opened until the user prints from the window.
        collector_ = std::make_unique<PageCollector>();
        sinks.push_back(collector_.get());
    } else {
        openPrinterOutput();
        // When the output could not be opened the user has been warned and the job still opens, so
        // later calls work as usual and observers get their pages.
        if (escp_)
            sinks.push_back(escp_.get());
    }
    // The Job calls begin() on each sink at once, so they must all be ready here. The settings are
    // copied too; changing them later does not affect this job.
    job_ = std::make_unique<Job>(setupFromSettings(), std::move(sinks));
}

void PrintComponent::ImpF(int linha, int coluna, const QString& texto, Fonte fonte, const QColor& cor)
{
    place("ImpF", linha, coluna, texto, Alignment::Left, fonte, cor);
}

void PrintComponent::ImpD(int linha, int coluna, const QString& texto, Fonte fonte, const QColor& cor)
{
    place("ImpD", linha, coluna, texto, Alignment::Right, fonte, cor);
}

void PrintComponent::place(const char* operation, int line, int column, const QString& text,
                           Alignment alignment, Fonte fonte, const QColor& color)
{
    if (!requireJob(operation))
        return;
    // The Job only reports a refusal; turning it into a message, with the range allowed, happens
    // here, and the job goes on without that item.
    switch (job_->place(line, column, text, alignment, pitchOf(fonte), color)) {
    case Job::Placement::Placed:
        return;
    case Job::Placement::LineOutOfRange:
        warn(QStringLiteral("Linha %1 fora da página (1 a %2): \"%3\" não foi impresso.")
                 .arg(line).arg(Job::maxLine).arg(text));
        return;
    case Job::Placement::ColumnOutOfRange:
        warn(QStringLiteral("Coluna %1 fora da linha (1 a %2): \"%3\" não foi impresso.")
                 .arg(column).arg(job_->setup().columns).arg(text));
        return;
    }
}

void PrintComponent::Novapagina()
{
    if (!requireJob("Novapagina"))
        return;
    if (progress_)
        progress_->check();
    // Sent between check() and advance(), so progress moves on only after the page has gone to the
    // sinks.
    job_->newPage();
    if (progress_)
        progress_->advance(); // a cancel now is seen at the next break, before a blank page

}

void PrintComponent::Fechar()
{
    if (!requireJob("Fechar"))
        return;
    // Copied because the job is gone by the time the preview needs it.
    const PageSetup setup = job_->setup();
    const int sentBefore = job_->pagesSent();
    job_->finish();
    // finish() sends a last page only when there is something to send, so the count before and
    // after tells whether progress has a page to add.
    const bool lastPageSent = job_->pagesSent() > sentBefore;
    job_.reset();
    if (progress_ && lastPageSent)
        progress_->advance();
    // After a cancel the code goes on to finishPrinterOutput(), which returns at once as a preview
    // job has no writer.
    if (collector_ && progress_ && progress_->cancelled())
        collector_.reset(); // the user stopped the job: nothing to preview
    if (collector_) {
        runPreview(setup);
        return;
    }
    finishPrinterOutput();
}

bool PrintComponent::requireJob(const char* operation)
{
    if (job_)
        return true;
    warn(QStringLiteral("Não há impressão aberta: %1 foi ignorado.").arg(QLatin1String(operation)));
    return false;
}

void PrintComponent::openPrinterOutput()
{
    // A device set by the caller comes first and stays the caller's; otherwise one is opened and
    // owned until finishPrinterOutput().
    printerDevice_ = outputDevice_;
    if (!printerDevice_) {
        QString error;
        ownedDevice_ = openOutput(outputPath_, queue_, title_, &error);
        if (!ownedDevice_) {
            warn(QStringLiteral("Não foi possível abrir a saída da impressão \"%1\": %2").arg(outputName(), error));
            // escp_ stays null here, which is how callers know that there is no output.
            return;
        }
        printerDevice_ = ownedDevice_.get();
    } else if (!printerDevice_->isOpen()) {
        printerDevice_->open(QIODevice::WriteOnly);
    }
    escp_ = std::make_unique<EscpWriter>(printerDevice_);
}

void PrintComponent::finishPrinterOutput()
{
    if (!escp_)
        return;
    // Output that failed half-way is abandoned, never finished: a queue gets no half job.
    const bool closed = !escp_->failed() && (!ownedDevice_ || finishOutput(ownedDevice_.get()));
    // Only an owned device is closed; the caller's own is left open, even if it was opened here.
    if (ownedDevice_ && ownedDevice_->isOpen())
        ownedDevice_->close();
    // A failed write has its reason in the writer; a failure to finish has it in the device.
    if (escp_->failed() || !closed)
        warn(QStringLiteral("A impressão não pôde ser enviada para \"%1\": %2")
                 .arg(outputName(), escp_->failed() ? escp_->errorString() : printerDevice_->errorString()));
    // The writer points at the device, so it goes first.
    escp_.reset();
    ownedDevice_.reset();
    printerDevice_ = nullptr;
}

QString PrintComponent::outputName() const
{
    // Follows the same precedence as opening the output, so messages name the one really used.
    if (outputDevice_)
        return QStringLiteral("dispositivo");
    if (!outputPath_.isEmpty())
        return outputPath_;
    return queue_.isEmpty() ? QStringLiteral("impressora padrão") : queue_;
}

void PrintComponent::sendToPrinter(const std::vector<Page>& pages, const PageSetup& setup)
{
    // Each call opens and finishes an output of its own, so printing twice from one preview sends
    // two jobs.
    openPrinterOutput();
    if (!escp_)
        return;
    // The same order of calls that a Job makes on its sinks.
    escp_->begin(setup);
    for (const Page& page : pages)
        escp_->page(page);
    escp_->end();
    finishPrinterOutput();
}

void PrintComponent::runPreview(const PageSetup& setup)
{
    // Moved into a local so that the component holds no collected pages while the window is open.
    std::unique_ptr<PageCollector> collector = std::move(collector_);
    PreviewWindow window(collector->pages(), setup, title_);
    // The job's setup is captured by value, so the pages print as laid out even if the settings
    // have changed since; the output itself is the one set when the user prints.
    window.setPrintHandler([this, setup](const std::vector<Page>& pages) { sendToPrinter(pages, setup); });
    ui::dialogs().showModal(&window);
}

} // namespace matrix
