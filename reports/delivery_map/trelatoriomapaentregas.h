#pragma once

#include "platform/data/data_source.h"
#include "platform/data/query.h"
#include "platform/report/data_source_pipeline.h"
#include "platform/report/report.h"

namespace report {
class DataField;
class Image;
class Shape;
class SubReport;
class Band;
}

// The delivery map's report and the queries it prints: the main query Q_Relatorio (one row per
// invoice, filled in by the form), the items of each invoice and the two summaries of each
// manifest, their data sources and pipelines, and the banded layout ppRelatorio with the events
// that load the logo and re-open the per-invoice and per-manifest queries.
//
// The form owns one; a test may print it straight from the queries.
class TRelatorioMapaEntregas {
public:
    TRelatorioMapaEntregas();
    ~TRelatorioMapaEntregas();
    TRelatorioMapaEntregas(const TRelatorioMapaEntregas&) = delete;
    TRelatorioMapaEntregas& operator=(const TRelatorioMapaEntregas&) = delete;

    data::Query Q_Relatorio;
    data::Query Q_Itens;
    data::Query Q_ResumoLinha;
    data::Query Q_ResumoCobranca;
    data::DataSource ds_Relatorio;
    data::DataSource dsItens;
    data::DataSource dsLinha;
    data::DataSource dsResumoCobranca;
    report::DataSourcePipeline ppBDERelatorio;
    report::DataSourcePipeline ppBDEItens;
    report::DataSourcePipeline ppBDResumoLinha;
    report::DataSourcePipeline ppBDResumoCobranca;
    report::Report ppRelatorio;

    // Elements the events and the form reach.
    report::Image* ppImage1 = nullptr;
    report::Shape* ppShapeSequencial = nullptr;
    report::DataField* ppdbtSequencial = nullptr;
    report::SubReport* ppSubReport1 = nullptr;
    report::SubReport* ppSubReport2 = nullptr;
    report::SubReport* ppSubReport3 = nullptr;

    // Report events.
    void ppRelatorioBeforePrint();
    void describeDocument();
    void ppGroupHeaderBand1BeforePrint();
    void ppGroupFooterBand2BeforePrint();

    // Shows or hides the delivery sequence box and its number.
    void setSequenciaVisivel(bool visivel);

private:
    void buildPageHeader();
    void buildManifestHeader(report::Band& band);
    void buildCustomerHeader(report::Band& band);
    void buildItems(report::Band& band);
    void buildManifestFooter(report::Band& band);
    void buildProductLineSummary(report::SubReport& sub);
    void buildBillingSummary(report::SubReport& sub);
    void buildSignatures(report::Band& band);
    void buildPageFooter();
};
