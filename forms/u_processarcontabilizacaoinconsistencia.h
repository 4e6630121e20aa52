#pragma once

#include "forms/c_form5.h"

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/report/data_source_pipeline.h"
#include "platform/report/report.h"

class QLabel;
class QAbstractProxyModel;
class QTableView;

namespace report {
class Label;
}

// The accounting inconsistency list: the rows of ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO in a
// grid (the description cut at 250 characters, a footer with the count) and as a printed
// report (the whole description). The exception hook's accounting path shows it.
class TF_ProcessarContabilizacaoInconsistencia : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_ProcessarContabilizacaoInconsistencia(QWidget* parent = nullptr);
    ~TF_ProcessarContabilizacaoInconsistencia() override;

    data::DataSource DS_Inconsistencia;
    data::Query Q_Inconsistencia;
    QFrame* ToolButton1;
    QToolButton* B_Imprime;
    report::Report Relatorio{QStringLiteral("Relatorio")};
    report::DataSourcePipeline Q_Relatorio;
    report::Label* pplbEmpresa;
    report::Label* pplbPeriodo;
    // The grid: its table view shows the six columns of cxGrid1DBTableView1 over the query;
    // the footer holds the count under the company column.
    QTableView* cxGrid1;
    QAbstractProxyModel* cxGrid1DBTableView1;
    QFrame* cxGrid1Footer;
    QLabel* cxGrid1FooterCount;

    void FormCreate(QObject* Sender) override;
    void FormShow(QObject* Sender) override;
    void B_ImprimeClick(QObject* Sender);
    void RelatorioBeforePrint(QObject* Sender);

    const QString& empresaContabil() const { return sEmpresaContabil; }
    const QString& periodoContabil() const { return sPeriodoContabil; }

private:
    void buildGrid();
    void buildReport();
    void updateFooter();

    QString sEmpresaContabil;
    QString sPeriodoContabil;
};

// The window while the accounting path shows it.
extern TF_ProcessarContabilizacaoInconsistencia* F_ProcessarContabilizacaoInconsistencia;
