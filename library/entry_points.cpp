// The entry points the host calls. Nothing is caught here: an exception raised while an entry
// point runs goes back to the host's call.
#include "hostapi/host_interface.h"
#include "library/shared_objects.h"

#include <type_traits>

extern "C" {

__attribute__((visibility("default"))) void DBSync(void* ignored, HostDatabaseHandle database, void* ignored2)
{
    library::BindToHost(database);
}

__attribute__((visibility("default"))) void LibExit()
{
    library::ReleaseSharedObjects();
}

}

// The host calls through these types; a signature drifting from them fails here.
static_assert(std::is_same_v<decltype(&DBSync), DBSyncFunction>);
static_assert(std::is_same_v<decltype(&LibExit), LibExitFunction>);
