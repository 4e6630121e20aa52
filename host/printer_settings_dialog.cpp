/*
 * Lets the user choose the two printers and keeps the choice in HostSettings. The constructor
 * fills the boxes from the saved settings; OK runs accept(), which calls save() and closes the
 * dialog only when that succeeded. A successful save also passes the page printer on to the print
 * dialogs through applySaved(), which reads the settings rather than the boxes and so works
 * without a dialog at start-up.
 */
#include "host/printer_settings_dialog.h"

#include "host/host_settings.h"
#include "platform/file/file_error.h"
#include "platform/ui/dialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QVBoxLayout>

namespace host {

namespace {

// The system's printers to pick from; the first entry (empty) is the system's default.
QComboBox* printerBox(QWidget* parent, const char* name)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    // Editable, so a queue the system does not list can be typed. setCurrentText also depends on
    // it: in a fixed list it would ignore a saved name whose printer is no longer there.
    box->setEditable(true);
    box->addItem(QString());
    box->addItems(QPrinterInfo::availablePrinterNames());
    box->setMinimumWidth(260);
    return box;
}

} // namespace

PrinterSettingsDialog::PrinterSettingsDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("PrinterSettingsDialog"));
    setWindowTitle(QStringLiteral("Impressoras"));
    matrix_ = printerBox(this, "FilaMatricial");
    pages_ = printerBox(this, "ImpressoraPaginas");
    matrix_->setToolTip(QStringLiteral("Fila crua (raw) do CUPS da impressora matricial: os conhecimentos de frete "
                                       "chegam a ela byte a byte, em ESC/P."));
    pages_->setToolTip(QStringLiteral("Impressora em que a janela de impressão dos relatórios (o mapa de entregas) começa."));
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("Problema"));
    problem_->setWordWrap(true);
    // Takes no room until save() has a failure to tell.
    problem_->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Impressora &matricial (fila crua):"), matrix_);
    form->addRow(QStringLiteral("Impressora de &páginas:"), pages_);
    auto* hint = new QLabel(QStringLiteral("Em branco: a impressora padrão do sistema."), this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // accept() is virtual, so OK reaches the override that saves first; Cancel goes to QDialog's
    // own reject and leaves the settings as they were.
    connect(buttons, &QDialogButtonBox::accepted, this, &PrinterSettingsDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(hint);
    layout->addWidget(problem_);
    layout->addWidget(buttons);

    // Comes after the boxes are filled: the saved name then replaces the empty first entry as the
    // current text.
    setMatrixQueue(HostSettings::matrixPrinterQueue());
    setPagePrinter(HostSettings::pagePrinter());
}

QString PrinterSettingsDialog::matrixQueue() const
{
    // The typed text counts, not the selected entry. Blanks alone give an empty name, which stands
    // for the system's default printer.
    return matrix_->currentText().trimmed();
}

QString PrinterSettingsDialog::pagePrinter() const
{
    return pages_->currentText().trimmed();
}

void PrinterSettingsDialog::setMatrixQueue(const QString& queue)
{
    matrix_->setCurrentText(queue);
}

void PrinterSettingsDialog::setPagePrinter(const QString& printer)
{
    pages_->setCurrentText(printer);
}

bool PrinterSettingsDialog::save()
{
    try {
        HostSettings::setPrinters(matrixQueue(), pagePrinter());
    } catch (const file::FileError& failure) {
        // The FileError stops here and becomes text in the dialog, and applySaved() is skipped, so
        // the print dialogs keep the printer they had.
        problem_->setText(QStringLiteral("As impressoras não foram gravadas: %1").arg(failure.message()));
        problem_->show();
        return false;
    }
    applySaved();
    return true;
}

void PrinterSettingsDialog::accept()
{
    // On a failure the dialog stays open with the reason and the typed names, ready for another
    // try or Cancel.
    if (save())
        QDialog::accept();
}

void PrinterSettingsDialog::applySaved()
{
    ui::dialogs().setDefaultPrinter(HostSettings::pagePrinter());
}

} // namespace host
