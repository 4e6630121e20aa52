#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/code_page.h"
#include "platform/matrix/item.h"
#include "platform/matrix/page_sink.h"

#include <QColor>
#include <QFlags>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;

namespace ui {
class Progress;
}

namespace matrix {

class Job;
class PageCollector;
class EscpWriter;

// Lines per inch of the form (TamanhoQteLPP).
enum TamanhoLpp { Seis = 6, Oito = 8 };
// Default pitch of a job (FonteTamanhoPadrao), in characters per inch.
enum FonteTamanho { S10cpp = 10, S12cpp = 12, S17cpp = 17, S20cpp = 20 };
// Font options of one item: the pitch members. The empty set means the job's default pitch;
// with several members the narrowest pitch wins.
enum FonteOpcao { Comp10 = 0x1, Comp12 = 0x2, Comp17 = 0x4, Comp20 = 0x8 };
Q_DECLARE_FLAGS(Fonte, FonteOpcao)
Q_DECLARE_OPERATORS_FOR_FLAGS(Fonte)
// The colour argument of the print operations: clNone is the device's default text colour.
// A constant of each translation unit, not an inline variable shared across binaries.
constexpr QColor clNone{};

ERP_MATRIX_EXPORT Pitch pitchOf(Fonte fonte);

// The matrix print component (the host window's RDprint1).
//
// The freight bill code writes the four form settings, opens a job, places texts at line and
// column (left- or right-aligned, in a pitch), breaks pages and closes the job. What close does
// with the pages is the host's choice: with preview on, the preview window runs modally through
// the ui dialog service (the printer is then one button away); otherwise every page is sent as
// ESC/P as soon as it is finished, to the output device, the output path (a file or a printer
// device such as /dev/usb/lp0) or a raw job on the CUPS queue, in that order of preference.
// Observers (text, item list, ...) receive the pages as they finish in either case.
//
// Refusals never stop the caller: an item outside lines 1 to 999 or columns 1 to
// TamanhoQteColunas, an operation without an open job, opening a second job, or an output
// that cannot be reached is shown as a warning of the component and the job goes on.
class ERP_MATRIX_EXPORT PrintComponent : public QObject {
    Q_OBJECT
public:
    explicit PrintComponent(QObject* parent = nullptr);
    ~PrintComponent() override;

    // ---- form settings (read when a job opens) ----------------------------------------
    TamanhoLpp TamanhoQteLPP() const { return lpp_; }
    void setTamanhoQteLPP(TamanhoLpp value) { lpp_ = value; }
    FonteTamanho FonteTamanhoPadrao() const { return defaultPitch_; }
    void setFonteTamanhoPadrao(FonteTamanho value) { defaultPitch_ = value; }
    int TamanhoQteLinhas() const { return lines_; }
    void setTamanhoQteLinhas(int value) { lines_ = value; }
    int TamanhoQteColunas() const { return columns_; }
    void setTamanhoQteColunas(int value) { columns_ = value; }

    // ---- operations -------------------------------------------------------------------
    void Abrir();
    void ImpF(int linha, int coluna, const QString& texto, Fonte fonte = {}, const QColor& cor = clNone);
    void ImpD(int linha, int coluna, const QString& texto, Fonte fonte = {}, const QColor& cor = clNone);
    void Novapagina();
    void Fechar();

    bool isOpen() const { return job_ != nullptr; }
    int currentPageNumber() const;  // 0 without an open job

    // ---- host settings ----------------------------------------------------------------
    void setPreview(bool on) { preview_ = on; }
    bool preview() const { return preview_; }
    void setPrinterQueue(const QString& queue) { queue_ = queue; }  // empty: default queue
    QString printerQueue() const { return queue_; }
    void setOutputPath(const QString& path) { outputPath_ = path; }  // file or device
    QString outputPath() const { return outputPath_; }
    void setOutputDevice(QIODevice* device) { outputDevice_ = device; }  // not owned; wins over the rest
    void setMargins(double leftInches, int topLines);
    double leftMarginInches() const { return leftMargin_; }
    int topMarginLines() const { return topMargin_; }
    void setTitle(const QString& title) { title_ = title; }
    QString title() const { return title_; }
    void setCodePage(CodePage::Id id) { codePage_ = CodePage(id); }
    CodePage codePage() const { return codePage_; }

    // Counts the pages of each job as they are finished (the owner starts it with the total).
    // A cancel takes effect at the next page break: Novapagina throws ui::Abort before the
    // break, the caller's clean-up closes the job with Fechar, which keeps the pages finished
    // and sent, sends the page in progress and skips the preview. Not owned; null for none.
    void setProgress(ui::Progress* progress) { progress_ = progress; }
    ui::Progress* progress() const { return progress_; }

    // Sinks that see every page of every job as it finishes (not owned).
    void addObserver(PageSink* sink);
    void removeObserver(PageSink* sink);

    // The messages this component shows have this caption.
    static QString messageCaption();

private:
    PageSetup setupFromSettings() const;
    void place(const char* operation, int line, int column, const QString& text, Alignment alignment,
               Fonte fonte, const QColor& color);
    bool requireJob(const char* operation);
    void openPrinterOutput();
    void finishPrinterOutput();
    QString outputName() const;
    void sendToPrinter(const std::vector<Page>& pages, const PageSetup& setup);
    void runPreview(const PageSetup& setup);

    TamanhoLpp lpp_ = Seis;
    FonteTamanho defaultPitch_ = S10cpp;
    int lines_ = 66;
    int columns_ = 80;
    bool preview_ = false;
    QString queue_;
    QString outputPath_;
    QIODevice* outputDevice_ = nullptr;
    double leftMargin_ = 0.0;
    int topMargin_ = 0;
    QString title_ = QStringLiteral("Impressão");
    CodePage codePage_;
    std::vector<PageSink*> observers_;
    ui::Progress* progress_ = nullptr;

    std::unique_ptr<Job> job_;
    std::unique_ptr<PageCollector> collector_;
    std::unique_ptr<QIODevice> ownedDevice_;
    QIODevice* printerDevice_ = nullptr;
    std::unique_ptr<EscpWriter> escp_;
};

} // namespace matrix
