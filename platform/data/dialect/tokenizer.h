#pragma once

#include "platform/data/dialect/dialect_export.h"

#include "platform/data/dialect/token.h"

namespace data::dialect {

// Splits Oracle SQL or PL/SQL text into tokens. Never fails: an unterminated literal, quoted
// name or comment runs to the end of the text, and the engine reports it when the statement runs.
class ERP_DIALECT_EXPORT Tokenizer {
public:
    static Tokens tokenize(const QString& text);
};

} // namespace data::dialect
