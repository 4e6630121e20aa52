/*
 * Passes the window from the host's two entry points on to the matching layout's print routine,
 * with compile-time checks that stop the build if either signature drifts from the type the host
 * calls through.
 */
#include "printing/freight_bill/freight_bill_exports.h"

#include "hostapi/tf_fretes_ctrc.h"
#include "printing/freight_bill/corvelo_layout.h"
#include "printing/freight_bill/tamiral_layout.h"

// Both signatures must stay the one the host calls through.
static_assert(std::is_same_v<decltype(&ex_Impressao_Frete_CTRC_Corvelo), TImpressaoFreteCTRC>);
static_assert(std::is_same_v<decltype(&ex_impressao_frete_ctrc_tamiral), TImpressaoFreteCTRC>);

void ex_Impressao_Frete_CTRC_Corvelo(TF_Fretes_CTRC** janela)
{
    Impressao_Frete_CTRC_Corvelo(janela);
}

void ex_impressao_frete_ctrc_tamiral(TF_Fretes_CTRC** janela)
{
    Impressao_Frete_CTRC_Tamiral(janela);
}
