#pragma once

#include "platform/text/text_export.h"

#include "platform/error/error.h"

namespace text {

// A text that does not convert to the number or date asked for. The message names the text,
// as the user typed it, and what it should have been.
class ERP_TEXT_EXPORT ConvertError : public error::Error {
public:
    explicit ConvertError(const QString& message) : error::Error(message, error::Kind::InvalidValue) {}
};

} // namespace text
