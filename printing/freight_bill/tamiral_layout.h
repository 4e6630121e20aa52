#pragma once

#include "printing/freight_bill/freight_bill_layout.h"

// The second customer's form: 48 lines by 140 columns, most text at 10 characters per inch and
// the narrow boxes condensed, with the carrier, driver and vehicle block.
class TamiralLayout : public FreightBillLayout {
public:
    TamiralLayout();
    void ImprimePagina(TF_Fretes_CTRC& janela) const override;
};

// Prints the bills selected in the host's window on the second customer's form.
void Impressao_Frete_CTRC_Tamiral(TF_Fretes_CTRC** janela);
