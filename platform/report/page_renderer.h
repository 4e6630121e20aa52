#pragma once

#include "platform/report/report_export.h"

#include "platform/report/display_list.h"

class QPainter;

namespace report {

// Draws a page's display list with QPainter primitives. Coordinates are millimetres times
// `dotsPerMm` of the painter's device; fonts follow the device's resolution, so a painter
// that is scaled further (zoom) scales text with everything else.
class ERP_REPORT_EXPORT PageRenderer {
public:
    static void render(QPainter& painter, const Page& page, double dotsPerMm);
    static double dotsPerMm(const QPainter& painter);
};

} // namespace report
