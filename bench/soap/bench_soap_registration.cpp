// Time and heap that registering every service module adds to the library's load: each round
// runs the twelve start-ups in unit order (read the embedded catalogue, build the descriptors,
// register), then the shut-downs. Prints the median and best round and the heap held while
// registered.
#include "services/invoicecareservices1.h"
#include "services/u_averbacaoseguroatm.h"
#include "services/u_roterizacaovisilogws.h"
#include "services/ws_cep.h"
#include "services/ws_mde.h"
#include "services/ws_pamcard.h"
#include "services/wscargas.h"
#include "services/wscte.h"
#include "services/wsintegracaoravex.h"
#include "services/wsintegracaosafetrace.h"
#include "services/wsmdfe.h"
#include "services/wsnfe.h"

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <vector>

namespace {

using Step = void (*)();

const Step kStartUps[] = {WS_CEP_Initialization, WSIntegracaoRavex_Initialization, WSIntegracaoSafeTrace_Initialization,
                          WSCargas_Initialization, WSNFe_Initialization, WSCTe_Initialization, WSMDFe_Initialization,
                          InvoiceCareServices1_Initialization, WS_MDE_Initialization,
                          U_RoterizacaoVisilogWS_Initialization, WS_PamCard_Initialization,
                          U_AverbacaoSeguroATM_Initialization};
const Step kShutDowns[] = {U_AverbacaoSeguroATM_Finalization, WS_PamCard_Finalization,
                           U_RoterizacaoVisilogWS_Finalization, WS_MDE_Finalization,
                           InvoiceCareServices1_Finalization, WSMDFe_Finalization, WSCTe_Finalization,
                           WSNFe_Finalization, WSCargas_Finalization, WSIntegracaoSafeTrace_Finalization,
                           WSIntegracaoRavex_Finalization, WS_CEP_Finalization};

size_t heapInUse()
{
    return mallinfo2().uordblks;
}

// CPU time of this thread: on a shared build machine wall time mostly measures the neighbours.
double cpuMilliseconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double millisecondsOf(const Step (&steps)[12])
{
    const double start = cpuMilliseconds();
    for (Step s : steps)
        s();
    return cpuMilliseconds() - start;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    std::vector<double> times;
    size_t heldBytes = 0;
    for (int i = 0; i < rounds; ++i) {
        const size_t before = heapInUse();
        times.push_back(millisecondsOf(kStartUps));
        if (i == 0)
            heldBytes = heapInUse() - before;
        millisecondsOf(kShutDowns);
    }
    const double first = times.front();
    std::sort(times.begin(), times.end());
    std::printf("soap registration (thread CPU time), %d rounds: first %.2f ms (cold), median %.2f ms, best %.2f ms; "
                "heap held while registered %.0f KiB\n",
                rounds, first, times[times.size() / 2], times.front(),
                heldBytes / 1024.0);
    return 0;
}
