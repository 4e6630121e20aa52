#pragma once

#include "platform/error/error_export.h"

#include "platform/error/error.h"

#include <utility>

namespace data {

// A failed statement or a refused operation of the data-access layer and its SQL dialect.
// message() is the engine's own text, shown to the user unchanged (the exception dialog maps it
// through the database's error function).
class ERP_ERROR_EXPORT DatabaseError : public error::Error {
public:
    explicit DatabaseError(const QString& message, error::Kind kind = error::Kind::Failed,
                           error::NativeCode nativeCode = {})
        : error::Error(message, kind, std::move(nativeCode)) {}
};

} // namespace data
