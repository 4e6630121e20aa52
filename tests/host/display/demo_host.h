#pragma once

#include "host/gui_main_window.h"
#include "tests/support/temp_dir.h"

#include <memory>

namespace hosttest {

// The host's main window on a demo database of its own, with settings of its own, shown as a
// person starts it.
class DemoHost {
public:
    // Creates the database and the window, starts and shows it; false when it did not start.
    bool start();
    host::GuiMainWindow& window() { return *window_; }

private:
    testsupport::TempDir settings_;
    testsupport::TempDir dir_;
    std::unique_ptr<host::GuiMainWindow> window_;
};

} // namespace hosttest
