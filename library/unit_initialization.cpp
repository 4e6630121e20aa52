#include "library/unit_initialization.h"

namespace library {

// Each entry is one unit's initialization section. Keep the order: the service modules
// register in this order, and the bank-slip field map is built between WS_PamCard and
// U_AverbacaoSeguroATM.
void RunUnitInitializations()
{
}

void RunUnitFinalizations()
{
}

} // namespace library
