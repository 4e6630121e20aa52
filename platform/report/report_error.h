#pragma once

#include "platform/report/report_export.h"

#include "platform/error/error.h"

namespace report {

// A report that cannot run as declared (unknown field, missing pipeline, unreadable archive,
// a file that cannot be written).
class ERP_REPORT_EXPORT ReportError : public error::Error {
public:
    explicit ReportError(const QString& message, error::Kind kind = error::Kind::Failed)
        : error::Error(message, kind) {}
};

} // namespace report
