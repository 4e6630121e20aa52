/*
 * Keeps a single process-wide settings object; current() hands out a reference to it, so a later
 * setCurrent shows through references obtained earlier.
 */
#include "platform/text/regional_settings.h"

namespace text {

namespace {
RegionalSettings& instance()
{
    static RegionalSettings settings;
    return settings;
}
} // namespace

const RegionalSettings& RegionalSettings::current() { return instance(); }

void RegionalSettings::setCurrent(const RegionalSettings& settings) { instance() = settings; }

ScopedRegionalSettings::ScopedRegionalSettings(const RegionalSettings& settings)
    : previous_(RegionalSettings::current())
{
    // The old settings were copied before this overwrite, so nested scopes must end in reverse
    // order.
    RegionalSettings::setCurrent(settings);
}

ScopedRegionalSettings::~ScopedRegionalSettings() { RegionalSettings::setCurrent(previous_); }

} // namespace text
