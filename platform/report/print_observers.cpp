/*
 * Keeps one list of devices, not owned, in a function-local static built on first use and shared
 * by all the functions here.
 */
#include "platform/report/print_observers.h"

#include <algorithm>

namespace report {

namespace {
std::vector<Device*>& observers()
{
    static std::vector<Device*> list;
    return list;
}
} // namespace

void PrintObservers::add(Device* device)
{
    // Null and repeated devices are ignored, so none is listed twice.
    if (device && std::find(observers().begin(), observers().end(), device) == observers().end())
        observers().push_back(device);
}

void PrintObservers::remove(Device* device) { std::erase(observers(), device); }

const std::vector<Device*>& PrintObservers::all() { return observers(); }

} // namespace report
