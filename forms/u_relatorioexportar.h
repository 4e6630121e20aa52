#pragma once

#include "forms/c_consult_form5.h"

#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class TF_Print_Form5;

namespace data {
class Query;
}
namespace report {
class Report;
}

// The save dialog's settings the window uses.
struct TSaveDialog {
    QString DefaultExt;
};

// The export window: the user picks a format (Excel workbook or PDF) and a path and saves; the
// locate button of the consultation base is the save button. The writing is done by a hidden
// TF_Print_Form5, F_Print_Form5, that lives as long as the window.
class TF_RelatorioExportar : public TF_Consult_Form5 {
    Q_OBJECT
public:
    explicit TF_RelatorioExportar(QWidget* parent = nullptr);
    ~TF_RelatorioExportar() override;

    QComboBox* cxComboFormaExportar;
    TSaveDialog SaveDialog1;
    QLineEdit* caminho;
    QToolButton* b_arquivo;
    QLabel* Label11;
    QLabel* Label1;

    // Set by the opener before the window is shown.
    data::Query* Q_Registro = nullptr;
    report::Report* ppRelatorio = nullptr;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void FormDestroy(QObject* Sender) override;
    void B_LocalizaClick(QObject* Sender) override;
    void b_arquivoClick(QObject* Sender);

private:
    QPointer<TF_Print_Form5> printForm_;
};

// The application's export window while one is open.
extern TF_RelatorioExportar* F_RelatorioExportar;
