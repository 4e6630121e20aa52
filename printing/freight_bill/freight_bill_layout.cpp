/*
 * Gives each layout its settings and a rural property cache of its own, with a look-up step that
 * does nothing unless overridden.
 */
#include "printing/freight_bill/freight_bill_layout.h"

#include "printing/freight_bill/rural_property_cache.h"

FreightBillLayout::FreightBillLayout(const Settings& settings)
    : settings_(settings), propriedades_(std::make_unique<RuralPropertyCache>())
{
}

FreightBillLayout::~FreightBillLayout() = default;

void FreightBillLayout::carregaConsultas(TF_Fretes_CTRC&, const QList<data::Query::Bookmark>&) const {}
