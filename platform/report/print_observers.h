#pragma once

#include "platform/report/report_export.h"

#include <vector>

namespace report {

class Device;

// Devices that also receive every page any report of this process prints, whatever device it
// prints to. The host's batch mode lists what a report printed this way without reaching into
// the library that owns the report. Observers are told in the order they were added; they must
// be removed before they are destroyed.
class ERP_REPORT_EXPORT PrintObservers {
public:
    static void add(Device* device);
    static void remove(Device* device);
    static const std::vector<Device*>& all();
};

} // namespace report
