/*
 * Creates a demo database in a temporary folder and opens the host's main window on it, with the
 * user's INI settings sent to a second temporary folder first.
 */
#include "tests/host/display/demo_host.h"

#include "host/host_session.h"

#include "host/database/database_creator.h"

#include <QSettings>

namespace hosttest {

bool DemoHost::start()
{
    // Has to come before the window: a new path has no effect on QSettings objects that already
    // exist.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings_.path());
    hostdb::CreateOptions options;
    options.path = dir_.file(QStringLiteral("demo.db"));
    options.demo = true;
    window_ = std::make_unique<host::GuiMainWindow>(
        std::make_unique<host::HostSession>(hostdb::DatabaseCreator::create(options).path), 1, 1);
    if (!window_->start())
        return false;
    window_->show();
    return true;
}

} // namespace hosttest
