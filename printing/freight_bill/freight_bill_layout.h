#pragma once

#include "platform/matrix/print_component.h"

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

    explicit FreightBillLayout(const Settings& settings) : settings_(settings) {}
    virtual ~FreightBillLayout() = default;

    const Settings& settings() const { return settings_; }
    // Places the items of the bill at Q_Fretes's current row on the current page.
    virtual void ImprimePagina(TF_Fretes_CTRC& janela) const = 0;

private:
    Settings settings_;
};
