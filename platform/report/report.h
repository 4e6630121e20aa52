#pragma once

#include "platform/report/report_export.h"

#include "platform/report/band.h"
#include "platform/report/document_info.h"
#include "platform/report/group.h"

#include <QMarginsF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;

namespace ui {
class Progress;
}

namespace report {

class CalcField;
class Device;
class Element;
class Pipeline;

// A banded report, measured in millimetres: page setup, a master pipeline, bands and groups,
// and where it prints.
//
//   report::Report r("ppRelatorio");
//   r.setPipeline(&rows);
//   r.pageHeader().setHeight(20);
//   r.pageHeader().add<report::Label>("ppTitle", "Mapa de Entregas")->setGeometry(10, 5, 60);
//   report::Group& g = r.addGroup("ppGroup1", "ROMANEIO");
//   g.setNewPage(true);
//   r.detail().setHeight(5);
//   r.detail().add<report::DataField>("ppValor", "VALOR")->setDisplayFormat("#,0.00;-#,0.00");
//   r.setDeviceType(report::Report::PdfFile);
//   r.setOutputFileName("/tmp/x.pdf");
//   r.print();
class ERP_REPORT_EXPORT Report {
public:
    enum class Orientation { Portrait, Landscape };
    using Event = std::function<void(Report&)>;

    // Device types as the report layouts name them. Constant Latin-1 data rather than QString
    // members: those would be objects built at load in every binary that uses them.
    static constexpr QLatin1StringView Screen{"Screen"};
    static constexpr QLatin1StringView Printer{"Printer"};
    static constexpr QLatin1StringView PdfFile{"PDFFile"};
    // Extension of an archive of finished pages, which the viewer can reopen.
    static constexpr QLatin1StringView ArchiveExtension{"raf"};

    explicit Report(const QString& name = {});
    ~Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    const QString& name() const { return name_; }
    // What the user knows the report by ("Mapa de Entregas"): the title of its progress window
    // and of its print job. The name when none is set.
    const QString& caption() const { return caption_.isEmpty() ? name_ : caption_; }
    void setCaption(const QString& caption) { caption_ = caption; }

    // ---- page setup (millimetres) --------------------------------------------------------
    // Size as given for portrait; the orientation swaps it. A4 portrait by default.
    void setPageSize(const QSizeF& size) { pageSize_ = size; }
    void setOrientation(Orientation orientation) { orientation_ = orientation; }
    Orientation orientation() const { return orientation_; }
    QSizeF pageSize() const;
    void setMargins(const QMarginsF& margins) { margins_ = margins; }
    const QMarginsF& margins() const { return margins_; }

    // ---- data and bands -----------------------------------------------------------------
    Pipeline* pipeline() const { return pipeline_; }
    void setPipeline(Pipeline* pipeline) { pipeline_ = pipeline; }

    // Every report has these bands; one without height or elements prints nothing.
    Band& title() { return title_; }
    Band& pageHeader() { return pageHeader_; }
    Band& detail() { return detail_; }
    Band& summary() { return summary_; }
    Band& pageFooter() { return pageFooter_; }
    // Groups nest in the order they are added (the first is the outermost).
    Group& addGroup(const QString& name, const QString& breakField);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }

    // An element of any band by name, without regard to case, also inside regions and
    // subreports; nullptr when there is none.
    Element* findElement(const QString& name) const;
    template <typename T>
    T* find(const QString& name) const { return dynamic_cast<T*>(findElement(name)); }
    // The calculations of this report's own bands (not those of its subreports).
    std::vector<CalcField*> calcFields() const;

    // ---- events -------------------------------------------------------------------------
    // Runs at the start of every print run, before any band.
    void setBeforePrint(Event event) { beforePrint_ = std::move(event); }
    // What the written document says of itself; may be set as late as the before-print event.
    const DocumentInfo& documentInfo() const { return documentInfo_; }
    void setDocumentInfo(DocumentInfo info) { documentInfo_ = std::move(info); }

    // ---- devices ------------------------------------------------------------------------
    const QString& deviceType() const { return deviceType_; }
    void setDeviceType(const QString& type) { deviceType_ = type; }
    const QString& outputFileName() const { return outputFileName_; }
    void setOutputFileName(const QString& fileName) { outputFileName_ = fileName; }
    bool showPrintDialog() const { return showPrintDialog_; }
    void setShowPrintDialog(bool on) { showPrintDialog_ = on; }

    // Viewer options.
    bool outlineVisible() const { return outline_; }
    void setOutlineVisible(bool on) { outline_ = on; }
    bool thumbnailsVisible() const { return thumbnails_; }
    void setThumbnailsVisible(bool on) { thumbnails_ = on; }
    bool textSearchEnabled() const { return textSearch_; }
    void setTextSearchEnabled(bool on) { textSearch_ = on; }

    // Prints on the device type: "Screen" to the attached screen devices (a preview window of
    // its own when none is attached, whose viewer shows the first page at once and makes the
    // rest while it is shown), "Printer" through the print dialog when it is to be
    // shown (printer, page range, PDF file, or an archive when the file name ends in .raf),
    // "PDFFile" to the output file. Throws ReportError for an unknown type or a file that
    // cannot be written.
    //
    // Unless the caller follows the run itself (setProgress), the pages are made under a
    // progress window titled with the caption, with Cancelar; the print dialog comes first and
    // alone, the progress only once it is accepted. A cancel ends the run with ui::Abort and
    // leaves no file.
    void print();
    // Prints to the devices attached (the viewer's screen device), under a progress window as
    // print() does.
    void printToDevices();
    // One print run onto any device.
    void printTo(Device& device);
    // Prints through a printer set up already: the printer itself, or a PDF or archive file
    // when it prints to a file. Pages outside the printer's page range are left out.
    void printToPrinter(QPrinter& printer);

    // Pages produced, one step each (the total is not known ahead); a cancel takes effect
    // between pages: the run stops with ui::Abort and its device aborts the job (a PDF file
    // is removed). Not owned; null for none.
    void setProgress(ui::Progress* progress) { progress_ = progress; }
    ui::Progress* progress() const { return progress_; }

    void attachDevice(Device* device);
    void detachDevice(Device* device);

    // Pages of the last print run.
    int pageCount() const { return pageCount_; }

private:
    friend class PrintRun;
    class ProgressScope;
    void printOnScreen();
    void printToPrinterDevice();
    void printAttached();

    QString name_;
    QString caption_;
    QSizeF pageSize_{210.0, 297.0};
    Orientation orientation_ = Orientation::Portrait;
    QMarginsF margins_{6.35, 6.35, 6.35, 6.35};
    Pipeline* pipeline_ = nullptr;
    Band title_;
    Band pageHeader_;
    Band detail_;
    Band summary_;
    Band pageFooter_;
    std::vector<std::unique_ptr<Group>> groups_;
    Event beforePrint_;
    DocumentInfo documentInfo_;
    QString deviceType_ = Screen;
    QString outputFileName_;
    bool showPrintDialog_ = true;
    bool outline_ = true;
    bool thumbnails_ = true;
    bool textSearch_ = true;
    std::vector<Device*> devices_;
    int pageCount_ = 0;
    ui::Progress* progress_ = nullptr;
};

} // namespace report
