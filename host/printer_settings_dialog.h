#pragma once

#include <QDialog>

class QComboBox;
class QLabel;

namespace host {

// Arquivo > Impressoras: the matrix printer's raw queue (the freight bills) and the page printer
// (the reports' print dialogs), picked from the system's printers or typed. OK keeps them in the
// host's settings and applies them at once; a setting that cannot be written is said and the old
// one stays.
class PrinterSettingsDialog : public QDialog {
    Q_OBJECT
public:
    explicit PrinterSettingsDialog(QWidget* parent = nullptr);

    QString matrixQueue() const;
    QString pagePrinter() const;
    void setMatrixQueue(const QString& queue);
    void setPagePrinter(const QString& printer);

    // Keeps the names shown in the settings and applies them; false (and the reason shown in the
    // dialog) when the settings file could not be written.
    bool save();
    void accept() override;

    // Applies the saved page printer to the print dialogs; the host's start-up calls it.
    static void applySaved();

private:
    QComboBox* matrix_;
    QComboBox* pages_;
    QLabel* problem_;
};

} // namespace host
