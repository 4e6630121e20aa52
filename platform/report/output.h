#pragma once

#include "platform/report/report_export.h"

#include "platform/report/display_list.h"

#include <vector>

namespace report {

// What an element, band or subreport lays out: items relative to its own top (x already in
// the coordinates of the enclosing band), its height, and the heights at which it may be
// split between pages.
struct ERP_REPORT_EXPORT Output {
    struct Break {
        double y = 0;
        bool soft = false; // inside a keep-together block: used only when the block is taller than a page
    };

    double height = 0;
    std::vector<DisplayItem> items;
    std::vector<Break> breaks;

    // Adds `other` below-right by (dx, dy), with its breaks.
    void append(Output&& other, double dx, double dy);
    // Drops breaks that would cut through a text or an image.
    void dropBlockedBreaks();
    void markBreaksSoft();
    // Splits at y: this keeps what lies above, the result holds the rest moved up to 0.
    Output splitAt(double y);
};

} // namespace report
