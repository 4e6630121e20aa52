#include "host/freight_bill_batch.h"

#include "host/buffered_output.h"
#include "host/command_arguments.h"
#include "host/host_session.h"
#include "platform/matrix/escp_writer.h"
#include "platform/matrix/item_list_writer.h"
#include "platform/matrix/raw_print_device.h"
#include "platform/matrix/text_writer.h"
#include "platform/ui/abort.h"
#include "platform/ui/dialog_script.h"
#include "platform/file/output_file.h"

#include <QBuffer>

#include <memory>

namespace host {

namespace {

class PageCounter : public matrix::PageSink {
public:
    void begin(const matrix::PageSetup&) override {}
    void page(const matrix::Page&) override { ++pages; }
    void end() override {}
    int pages = 0;
};

// Each output is written beside its target and renamed into place only when the whole job has
// succeeded, so a failure or a full disk never leaves an emptied or half-written file.
std::unique_ptr<file::OutputFile> openOutput(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    try {
        return std::make_unique<file::OutputFile>(path);
    } catch (const file::FileError& refused) {
        throw FreightBillBatch::BadRequest(refused.message().toStdString());
    }
}

// A failure to write the outputs is the run's failure, said in the user's language.
void commitAll(std::initializer_list<file::OutputFile*> files)
{
    try {
        file::OutputFile::commitAll(files);
    } catch (const file::FileError& failure) {
        throw std::runtime_error(failure.message().toStdString());
    }
}

std::unique_ptr<BufferedOutput> buffered(file::OutputFile* file)
{
    return file ? std::make_unique<BufferedOutput>(*file) : nullptr;
}

void checkDistinctOutputs(const FreightBillBatch::Request& request)
{
    if (const auto shared = sharedOutput({{QStringLiteral("--escp"), request.escpPath},
                                          {QStringLiteral("--items"), request.itemsPath},
                                          {QStringLiteral("--text"), request.textPath}}))
        throw FreightBillBatch::BadRequest(QStringLiteral("%1 and %2 name the same file %3")
                                               .arg(shared->first.option, shared->second.option, shared->second.path)
                                               .toStdString());
}

QString layoutName(FreightBillWindow::Layout layout)
{
    return QString::number(int(layout));
}

void selectBills(FreightBillWindow& window, const FreightBillBatch::Request& request)
{
    if (request.bills.isEmpty()) {
        window.selectAll();
        return;
    }
    if (const std::optional<qint64> missing = window.selectBills(request.bills))
        throw FreightBillBatch::BadRequest(QStringLiteral("freight bill %1 is not listed for company %2 from %3 to %4")
                                               .arg(*missing)
                                               .arg(request.company)
                                               .arg(request.from.toString(QStringLiteral("dd/MM/yyyy")),
                                                    request.to.toString(QStringLiteral("dd/MM/yyyy")))
                                               .toStdString());
}

// The queue is asked before the first bill is printed: a stopped printer is said at once and
// gets nothing, not a job cut short.
std::unique_ptr<matrix::RawPrintDevice> openQueue(const QString& queue)
{
    if (queue.isEmpty())
        return nullptr;
    auto device = std::make_unique<matrix::RawPrintDevice>(queue, QStringLiteral("Conhecimentos de frete"));
    if (!device->open(QIODevice::WriteOnly))
        throw std::runtime_error(QStringLiteral("%1; nada foi enviado à impressora").arg(device->errorString()).toStdString());
    return device;
}

// Sends the spooled job whole; the reason in the user's words when the queue refused it.
QString sendToQueue(matrix::RawPrintDevice& queue, const matrix::EscpWriter& writer, int* job)
{
    if (writer.failed())
        return QStringLiteral("%1; nada foi enviado à impressora").arg(writer.errorString());
    if (!queue.finish())
        return queue.errorString();
    *job = queue.jobId();
    return {};
}

} // namespace

FreightBillBatch::Result FreightBillBatch::run(HostSession& session, const Request& request)
{
    FreightBillWindow window(session.connection(), FreightBillWindow::Exports::resolve(session));
    if (!window.canPrint(request.layout))
        throw BadRequest(QStringLiteral("the library does not export freight bill layout %1")
                             .arg(layoutName(request.layout)).toStdString());
    if (!window.setCompany(request.company))
        throw BadRequest(QStringLiteral("unknown company %1").arg(request.company).toStdString());
    window.setPeriod(request.from, request.to);
    // A few bills of a long period: the list holds the days they were issued on.
    window.narrowPeriodTo(request.bills);
    window.setStatuses(true, true, true);
    // Every bill of the list: it is read once, as the pages reach it.
    window.setReadsListOnce(request.bills.isEmpty());
    window.refresh();
    selectBills(window, request);

    checkDistinctOutputs(request);
    std::unique_ptr<file::OutputFile> escp = openOutput(request.escpPath);
    std::unique_ptr<file::OutputFile> items = openOutput(request.itemsPath);
    std::unique_ptr<file::OutputFile> text = openOutput(request.textPath);
    std::unique_ptr<matrix::RawPrintDevice> queue = openQueue(request.printerQueue);
    // The files are written a page at a time: in blocks, not a write per page.
    std::unique_ptr<BufferedOutput> escpBlocks = buffered(escp.get());
    std::unique_ptr<BufferedOutput> itemBlocks = buffered(items.get());
    std::unique_ptr<BufferedOutput> textBlocks = buffered(text.get());
    // Without an ESC/P file the bytes are dropped: a headless run never reaches a real printer.
    QBuffer discard;
    discard.open(QIODevice::WriteOnly);
    window.RDprint1->setPreview(false);
    window.RDprint1->setOutputDevice(escp ? static_cast<QIODevice*>(escpBlocks.get()) : &discard);
    std::unique_ptr<matrix::ItemListWriter> itemWriter;
    std::unique_ptr<matrix::TextWriter> textWriter;
    if (items)
        window.RDprint1->addObserver((itemWriter = std::make_unique<matrix::ItemListWriter>(itemBlocks.get())).get());
    if (text)
        window.RDprint1->addObserver((textWriter = std::make_unique<matrix::TextWriter>(textBlocks.get())).get());
    // The queue gets the same pages through a writer of its own: the same bytes as --escp.
    std::unique_ptr<matrix::EscpWriter> queueWriter;
    if (queue)
        window.RDprint1->addObserver((queueWriter = std::make_unique<matrix::EscpWriter>(queue.get())).get());
    PageCounter counter;
    window.RDprint1->addObserver(&counter);

    Result result;
    result.bills = window.DBGrid1->SelectedRowsCount();
    // The window goes with the run: nobody sees its selection after the print.
    window.setKeepsSelectionAfterPrint(false);
    // The component's messages are answered and kept, never shown.
    ui::DialogScript script;
    result.error = HostSession::callExport([&] {
        try {
            window.print(request.layout, request.progress);
        } catch (const ui::Abort&) {
            result.cancelled = true;
        }
    });
    result.pages = counter.pages;
    result.messages = script.messageTexts();
    // A failed job leaves the targets as they were (the save files are discarded).
    if (!result.error.isEmpty())
        return result;
    // A block the file refused is the file's failure, which its commit reports.
    for (BufferedOutput* blocks : {escpBlocks.get(), itemBlocks.get(), textBlocks.get()})
        if (blocks)
            blocks->flush();
    commitAll({escp.get(), items.get(), text.get()});
    // Paper cannot be taken back: the job goes out last, when everything else succeeded.
    if (queue)
        result.error = sendToQueue(*queue, *queueWriter, &result.printerJob);
    return result;
}

} // namespace host
