#pragma once

#include "platform/error/error.h"

namespace report {

// A report that cannot run as declared (unknown field, missing pipeline, unreadable archive,
// a file that cannot be written).
class ReportError : public error::Error {
public:
    explicit ReportError(const QString& message, error::Kind kind = error::Kind::Failed)
        : error::Error(message, kind) {}
};

} // namespace report
