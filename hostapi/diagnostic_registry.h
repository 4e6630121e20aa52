#pragma once

// The library's diagnostic interface: text about its inner state that the host prints (the
// bank-slip field map, the language DBSync took). It stands apart from the entry points the ERP
// calls: the library registers its topics here while it is loaded and takes them back before it
// is unmapped; the host asks for a topic by name.

#include "hostapi/hostapi_export.h"

#include <QString>

namespace hostapi {

class ERP_HOSTAPI_EXPORT DiagnosticRegistry {
public:
    using Text = QString (*)();

    // Registers a topic, replacing one of the same name.
    static void add(const char* topic, Text text);
    // Takes every topic back.
    static void clear();
    static bool has(const char* topic);
    // The text of a topic; empty for an unknown or null topic.
    static QString text(const char* topic);
};

} // namespace hostapi
