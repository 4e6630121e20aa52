#pragma once

class FreightBillLayout;
class TF_Fretes_CTRC;

// Prints every bill selected in the window's grid, one page each, in the grid's order, with the
// layout's settings and page. The job is closed and the list refreshed whatever happens; a
// failure then goes on to the caller.
void ImprimeConhecimentosSelecionados(TF_Fretes_CTRC** janela, const FreightBillLayout& layout);
