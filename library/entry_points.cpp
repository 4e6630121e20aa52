// The entry points the host calls. Nothing is caught here: an exception raised while an entry
// point runs goes back to the host's call.
#include "hostapi/host_interface.h"
#include "library/shared_objects.h"
#include "platform/ui/application.h"
#include "reports/delivery_map/u_rmapaentregas.h"

#include <type_traits>

extern "C" {

EXPEDICAO_EXPORT void DBSync(void* ignored, HostDatabaseHandle database, void* ignored2)
{
    library::BindToHost(database);
}

EXPEDICAO_EXPORT void LibExit()
{
    library::ReleaseSharedObjects();
}

EXPEDICAO_EXPORT void Ex_F_RMapaEntregas(void* ignored, std::uint8_t Modal)
{
    ui::Application* application = library::application();
    F_RMapaEntregas = application ? application->create<TF_RMapaEntregas>() : new TF_RMapaEntregas;
    ExibeMapaEntregas(F_RMapaEntregas, Modal != 0);
}

}

// The host calls through these types; a signature drifting from them fails here.
static_assert(std::is_same_v<decltype(&DBSync), DBSyncFunction>);
static_assert(std::is_same_v<decltype(&LibExit), LibExitFunction>);
static_assert(std::is_same_v<decltype(&Ex_F_RMapaEntregas), ExFRMapaEntregasFunction>);
