#pragma once

#include "hostapi/host_interface.h"

class TF_Fretes_CTRC;

// The library's two freight bill entry points. Each takes the address of the host's variable
// that holds its freight bill window and prints the bills selected there in its layout. Nothing
// is caught: a failure reaches the host once the job is closed and the list refreshed.
extern "C" {
EXPEDICAO_EXPORT void ex_Impressao_Frete_CTRC_Corvelo(TF_Fretes_CTRC** janela);
EXPEDICAO_EXPORT void ex_impressao_frete_ctrc_tamiral(TF_Fretes_CTRC** janela);
}
