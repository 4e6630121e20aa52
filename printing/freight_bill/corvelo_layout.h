#pragma once

#include "printing/freight_bill/freight_bill_layout.h"

#include <QString>

#include <memory>

class BillingTypeMap;

// The first customer's form: 36 lines by 140 columns, everything in the job's condensed default
// pitch, with the billing type of the freight invoice's receivables marked on line 17.
class CorveloLayout : public FreightBillLayout {
public:
    CorveloLayout();
    ~CorveloLayout() override;
    // The billing types of every selected bill's freight invoice, read before the first page.
    void carregaConsultas(TF_Fretes_CTRC& janela, const QList<data::Query::Bookmark>& selecionados) const override;
    void ImprimePagina(TF_Fretes_CTRC& janela) const override;

private:
    std::unique_ptr<BillingTypeMap> tiposCobranca_;
};

// Prints the bills selected in the host's window on the first customer's form.
void Impressao_Frete_CTRC_Corvelo(TF_Fretes_CTRC** janela);

// The billing type ("CO", "CA", "AV", ...) of the receivables of the freight invoice; "AV" when
// the invoice has none. With several types the first row returned decides.
QString ObtemTipoCobranca(double sequencialNotaFrete);
