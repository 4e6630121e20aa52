#pragma once

#include "platform/report/report_export.h"

#include <QDateTime>

namespace report {

class Pipeline;

// What elements read while they lay out: the pipeline of the report being printed (standing on
// the row the band prints) and the moment the print run started.
struct ERP_REPORT_EXPORT LayoutContext {
    Pipeline* pipeline = nullptr;
    QDateTime printTime;
};

} // namespace report
