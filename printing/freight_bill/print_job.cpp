#include "printing/freight_bill/print_job.h"

#include "hostapi/tf_fretes_ctrc.h"
#include "printing/freight_bill/freight_bill_layout.h"
#include "printing/freight_bill/freight_bill_routines.h"

#include <exception>

namespace {

void applySettings(matrix::PrintComponent& rdprint, const FreightBillLayout::Settings& settings)
{
    rdprint.setTamanhoQteLPP(settings.TamanhoQteLPP);
    rdprint.setFonteTamanhoPadrao(settings.FonteTamanhoPadrao);
    rdprint.setTamanhoQteLinhas(settings.TamanhoQteLinhas);
    rdprint.setTamanhoQteColunas(settings.TamanhoQteColunas);
}

void printSelection(TF_Fretes_CTRC& janela, const FreightBillLayout& layout)
{
    applySettings(*janela.RDprint1, layout.settings());
    janela.RDprint1->Abrir();
    const int selecionados = janela.DBGrid1->SelectedRowsCount();
    bool primeiraPagina = true;
    for (int i = 0; i < selecionados; ++i) {
        janela.Q_Fretes->gotoBookmark(janela.DBGrid1->SelectedRowsItem(i));
        if (primeiraPagina)
            primeiraPagina = false;
        else
            janela.RDprint1->Novapagina();
        layout.ImprimePagina(janela);
    }
}

// Runs one closing step; the first failure of the whole job is the one the caller gets.
template <typename Step>
void closingStep(Step step, std::exception_ptr& failure)
{
    try {
        step();
    } catch (...) {
        if (!failure)
            failure = std::current_exception();
    }
}

} // namespace

void ImprimeConhecimentosSelecionados(TF_Fretes_CTRC** janela, const FreightBillLayout& layout)
{
    TF_Fretes_CTRC& window = **janela;
    std::exception_ptr failure;
    try {
        printSelection(window, layout);
    } catch (...) {
        failure = std::current_exception();
    }
    closingStep([&] { window.RDprint1->Fechar(); }, failure);
    closingStep([&] { AtualizaListaFretes(window); }, failure);
    if (failure)
        std::rethrow_exception(failure);
}
