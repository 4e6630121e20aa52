#pragma once

#include "platform/ui/ui_export.h"

namespace ui {

// Whether the process has begun to exit (std::exit, the end of main). From then on Qt's own state
// is being torn down and windows can no longer be freed, which a plug-in's unload must know: a
// dlclose may free the plug-in's windows, an exit may not.
class ERP_UI_EXPORT ProcessExit {
public:
    // From this call on, the exit is noted before the destructors of the static objects built
    // before the call run; a plug-in calls it right after building the object whose destructor
    // asks. Each call watches anew, so a plug-in loaded again calls it again.
    static void watch();
    static bool started();
};

} // namespace ui
