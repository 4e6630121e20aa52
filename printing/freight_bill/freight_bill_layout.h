#pragma once

#include "platform/data/query.h"
#include "platform/matrix/print_component.h"

#include <QList>

#include <memory>

class RuralPropertyCache;
class TF_Fretes_CTRC;

// One customer's pre-printed form: the settings written into the print component before the job
// opens, and the page of one bill. The job around the pages is the same for every layout.
class FreightBillLayout {
public:
    struct Settings {
        matrix::TamanhoLpp TamanhoQteLPP = matrix::Seis;
        matrix::FonteTamanho FonteTamanhoPadrao = matrix::S17cpp;
        int TamanhoQteLinhas = 0;
        int TamanhoQteColunas = 0;
    };

    explicit FreightBillLayout(const Settings& settings);
    virtual ~FreightBillLayout();

    const Settings& settings() const { return settings_; }
    // Before the pages of a stretch of the selected bills (a few hundred at a time, in the
    // selection's order): what the layout looks up for them is read here for the stretch, not
    // bill by bill. A bookmark that is no longer valid, or whose row the list no longer holds,
    // is skipped (the walk fails on it as before).
    virtual void carregaConsultas(TF_Fretes_CTRC& janela, const QList<data::Query::Bookmark>& selecionados) const;
    // Places the items of the bill at Q_Fretes's current row on the current page.
    virtual void ImprimePagina(TF_Fretes_CTRC& janela) const = 0;

protected:
    // The rural properties read in this job.
    RuralPropertyCache& propriedades() const { return *propriedades_; }

private:
    Settings settings_;
    std::unique_ptr<RuralPropertyCache> propriedades_;
};
