#include "printing/freight_bill/print_job.h"

#include "hostapi/tf_fretes_ctrc.h"
#include "printing/freight_bill/freight_bill_layout.h"
#include "printing/freight_bill/freight_bill_routines.h"
#include "platform/data/database.h"
#include "platform/data/read_transaction.h"
#include "platform/data/session.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace {

void applySettings(matrix::PrintComponent& rdprint, const FreightBillLayout::Settings& settings)
{
    rdprint.setTamanhoQteLPP(settings.TamanhoQteLPP);
    rdprint.setFonteTamanhoPadrao(settings.FonteTamanhoPadrao);
    rdprint.setTamanhoQteLinhas(settings.TamanhoQteLinhas);
    rdprint.setTamanhoQteColunas(settings.TamanhoQteColunas);
}

// The look-ups are read for this many bills at a time, ahead of their pages: a long list is then
// read once, as the pages reach it, and the job holds the bookmarks of a stretch, not of them all.
constexpr int kBillsLookedUpAhead = 512;

void printSelection(TF_Fretes_CTRC& janela, const FreightBillLayout& layout)
{
    applySettings(*janela.RDprint1, layout.settings());
    janela.RDprint1->Abrir();
    const int count = janela.DBGrid1->SelectedRowsCount();
    QList<data::Query::Bookmark> trecho;
    trecho.reserve(std::min(count, kBillsLookedUpAhead));
    bool primeiraPagina = true;
    for (int inicio = 0; inicio < count; inicio += kBillsLookedUpAhead) {
        trecho.clear();
        for (int i = inicio; i < std::min(count, inicio + kBillsLookedUpAhead); ++i)
            trecho << janela.DBGrid1->SelectedRowsItem(i);
        layout.carregaConsultas(janela, trecho);
        for (const data::Query::Bookmark& selecionado : std::as_const(trecho)) {
            janela.Q_Fretes->gotoBookmark(selecionado);
            if (primeiraPagina)
                primeiraPagina = false;
            else
                janela.RDprint1->Novapagina();
            layout.ImprimePagina(janela);
        }
    }
}

// The job's reads (look-ups, the walk, the refresh after it) on one snapshot of the library's
// database, which the host's window lists through too. Nothing when it is not connected: a
// layout without look-ups prints from the host's list alone.
void beginReading(std::optional<data::ReadTransaction>& reading)
{
    const data::Database* base = data::Session::defaultSession().findDatabase(QStringLiteral("Data_Base"));
    if (base && base->connection())
        reading.emplace(*base->connection());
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
    std::optional<data::ReadTransaction> reading;
    try {
        beginReading(reading);
        printSelection(window, layout);
    } catch (...) {
        failure = std::current_exception();
    }
    closingStep([&] { window.RDprint1->Fechar(); }, failure);
    closingStep([&] { AtualizaListaFretes(window); }, failure);
    if (failure)
        std::rethrow_exception(failure);
}
