#include "host/delivery_map_batch.h"

#include "host/host_session.h"
#include "hostapi/host_interface.h"
#include "platform/file/output_file.h"
#include "platform/report/print_observers.h"
#include "platform/report/text_list_writer.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/find_child.h"
#include "platform/ui/progress.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>

#include <cstdio>
#include <memory>

namespace host {

namespace {

// An output of the run, or none when its path is empty. Each is written beside its target and
// renamed into place only when the whole run succeeded (file::OutputFile).
std::unique_ptr<file::OutputFile> openOutput(const QString& target)
{
    if (target.isEmpty())
        return nullptr;
    try {
        return std::make_unique<file::OutputFile>(target);
    } catch (const file::FileError& refused) {
        throw DeliveryMapBatch::BadRequest(refused.message().toStdString());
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

// Counts the pages printed and steps the progress with each: a cancel stops the report there
// (ui::Abort from the step, which the report's clean-up and the window's event handling take).
class PageCounter : public report::Device {
public:
    explicit PageCounter(ui::Progress* progress) : progress_(progress) {}
    void addPage(report::Page&&) override
    {
        ++pages;
        if (progress_)
            progress_->step();
    }
    int pages = 0;

private:
    ui::Progress* progress_;
};

// Keeps a device among the print observers while it lives.
class Observing {
public:
    explicit Observing(report::Device* device) : device_(device) { report::PrintObservers::add(device_); }
    ~Observing() { report::PrintObservers::remove(device_); }
    Observing(const Observing&) = delete;
    Observing& operator=(const Observing&) = delete;

private:
    report::Device* device_;
};

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

// Chooses the company as a user would; false when the window does not list it.
bool chooseCompany(QComboBox& combo, int company)
{
    if (company == 0) {
        combo.setCurrentIndex(-1);
        return true;
    }
    for (int i = 0; i < combo.count(); ++i)
        if (combo.itemData(i).toLongLong() == company) {
            combo.setCurrentIndex(i);
            return true;
        }
    return false;
}

} // namespace

DeliveryMapBatch::Result DeliveryMapBatch::run(HostSession& session, const Request& request)
{
    auto open = reinterpret_cast<ExFRMapaEntregasFunction>(session.resolve(library::kExFRMapaEntregas));
    if (!open)
        throw BadRequest("the library does not export Ex_F_RMapaEntregas");
    if (request.pdfPath.isEmpty())
        throw BadRequest("no PDF file given");
    session.setCurrentCompany(request.sessionCompany);
    // The report and the workbook are written by the library onto these files' partial paths
    // (each again whole or not at all), the items list through the file itself.
    const std::unique_ptr<file::OutputFile> pdf = openOutput(request.pdfPath);
    const std::unique_ptr<file::OutputFile> items = openOutput(request.itemsPath);
    const std::unique_ptr<file::OutputFile> xlsx = openOutput(request.xlsxPath);

    std::unique_ptr<report::TextListWriter> itemsWriter;
    std::unique_ptr<Observing> observingItems;
    if (items) {
        itemsWriter = std::make_unique<report::TextListWriter>(items.get());
        observingItems = std::make_unique<Observing>(itemsWriter.get());
    }
    PageCounter counter(request.progress);
    Observing observingPages(&counter);
    const auto cancelled = [&request] { return request.progress && request.progress->cancelled(); };
    if (request.progress)
        request.progress->start(0, QStringLiteral("delivery-map pages"));

    Result result;
    QString badRequest;
    bool printAsked = false;
    bool exported = false;
    ui::DialogScript script;
    script.onModal(QStringLiteral("F_Erro"), [&](QWidget& form) {
        if (auto* memo = form.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
            result.error = memo->toPlainText();
    }, ui::Result::OK, true);
    script.answerPrint(true, [&](QPrinter& printer) {
        printAsked = true;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf->partialPath());
    });
    script.onModal(QStringLiteral("F_RMapaEntregas"), [&](QWidget& form) {
        if (request.company && !chooseCompany(*ui::findChild<QComboBox>(&form, QStringLiteral("cmbEmpresa")), *request.company)) {
            badRequest = QStringLiteral("company %1 is not listed for this user").arg(*request.company);
            return;
        }
        if (request.from)
            ui::findChild<QLineEdit>(&form, QStringLiteral("edtDataInicial"))->setText(dateText(*request.from));
        if (request.to)
            ui::findChild<QLineEdit>(&form, QStringLiteral("edtDataFinal"))->setText(dateText(*request.to));
        ui::findChild<QPlainTextEdit>(&form, QStringLiteral("edtRomaneio"))->setPlainText(request.manifests.join(u'\n'));
        auto* sequence = ui::findChild<QCheckBox>(&form, QStringLiteral("cbOrdemEntrega"));
        if (sequence->isChecked() != request.sequence)
            sequence->click();
        ui::findChild<QAbstractButton>(&form, QStringLiteral("B_Imprime"))->click();
        // The rows go to the workbook through the export window, only when the map printed.
        if (xlsx && printAsked && !cancelled() && script.messageTexts().isEmpty() && result.error.isEmpty())
            ui::findChild<QAbstractButton>(&form, QStringLiteral("B_Exportar"))->click();
    });
    if (xlsx)
        script.onModal(QStringLiteral("F_RelatorioExportar"), [&](QWidget& window) {
        auto* format = ui::findChild<QComboBox>(&window, QStringLiteral("cxComboFormaExportar"));
        format->setCurrentIndex(format->findText(QStringLiteral("Excel")));
        ui::findChild<QLineEdit>(&window, QStringLiteral("caminho"))->setText(xlsx->partialPath());
        ui::findChild<QAbstractButton>(&window, QStringLiteral("B_Localiza"))->click();
        exported = true;
    });
    // The question after the workbook is written: do not open it.
    script.setMessageHandler([](const ui::DialogRecord& box) {
        return box.buttons.testFlag(ui::Button::No) ? ui::Result::No : ui::Result::None;
    });

    const QString raised = HostSession::callExport([&] { open(nullptr, 1); });
    if (!badRequest.isEmpty())
        throw BadRequest(badRequest.toStdString());
    if (result.error.isEmpty())
        result.error = raised;
    result.pages = counter.pages;
    // The library wrote onto the partial files: its messages name the targets the user gave.
    const auto named = [&](QString text) {
        for (const file::OutputFile* output : {pdf.get(), xlsx.get()})
            if (output)
                text.replace(output->partialPath(), output->target());
        return text;
    };
    result.error = named(result.error);
    // Stopped: the partial files go with their destructors, the targets stay as they were.
    result.cancelled = cancelled();
    if (result.cancelled)
        return result;
    for (const QString& message : script.messageTexts())
        if (!(exported && message.startsWith(QStringLiteral("Exportação concluída"))))
            result.messages << named(message);
    if (xlsx && !exported && result.messages.isEmpty() && result.error.isEmpty())
        result.error = QStringLiteral("the export window did not open");
    if (!printAsked && result.messages.isEmpty() && result.error.isEmpty())
        result.error = QStringLiteral("the delivery map window printed nothing");
    if (!result.printed())
        return result;
    observingItems.reset();
    commitAll({pdf.get(), items.get(), xlsx.get()});
    return result;
}

} // namespace host
