#pragma once

#include "forms/c_print_form5.h"
#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "reports/delivery_map/trelatoriomapaentregas.h"

#include <functional>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QToolButton;
class TDBLookupComboBox;
class TcxDateEdit;

// The delivery map's parameter window: company, period, the manifests (one per line, none for
// all of the period) and whether the delivery sequence is shown; Visualiza previews and Imprime
// prints the report of TRelatorioMapaEntregas, Exportar hands its rows and report to the export
// window.
class TF_RMapaEntregas : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RMapaEntregas(QWidget* parent = nullptr);
    ~TF_RMapaEntregas() override;

    QLabel* Label1;
    TDBLookupComboBox* cmbEmpresa;
    QLabel* Label4;
    TcxDateEdit* edtDataInicial;
    TcxDateEdit* edtDataFinal;
    QLabel* Label3;
    QPlainTextEdit* edtRomaneio;
    QToolButton* btnRomaneio;
    QCheckBox* cbOrdemEntrega;

    data::Query Q_Empresa;
    data::DataSource DSQ_Empresa;
    data::Query Q_ValidaRomaneio;
    // The report, its queries and its events; Q_Relatorio and ppRelatorio are its own.
    TRelatorioMapaEntregas Relatorio;
    data::Query& Q_Relatorio;
    report::Report& ppRelatorio;

    void FormShow(QObject* Sender) override;
    void btnRomaneioClick(QObject* Sender);
    void edtRomaneioKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void B_VisualizaClick(QObject* Sender) override;
    void B_ExportarClick(QObject* Sender);
    void cbOrdemEntregaClick(QObject* Sender);

    // The local clock the show routine compares with the server's (days since 1899-12-30);
    // tests set it.
    static std::function<double()> RelogioLocal;
    static std::function<double()> RelogioServidor;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Steps shared by Visualiza, Imprime and Exportar: validation, the IN-list, the main query.
    void PreparaRelatorio();
};

// The show routine of Ex_F_RMapaEntregas. Modal: the server's clock is compared with the local
// one first (more than 0.125 day apart: a warning instead of the window) and the form is freed
// before returning. Modeless: shown at once, no comparison, left open.
void ExibeMapaEntregas(TF_RMapaEntregas* form, bool Modal);

// The delivery map form Ex_F_RMapaEntregas created last (null once that one is freed).
extern TF_RMapaEntregas* F_RMapaEntregas;
