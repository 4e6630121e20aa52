#pragma once

#include "platform/error/error_export.h"

#include <QString>

#include <stdexcept>

namespace error {

// What went wrong, for callers that react to a failure (retry, refuse, report the file) without
// reading its message.
enum class Kind {
    Failed,       // the operation failed; the message says why
    Busy,         // another connection holds the database (locked)
    NotFound,     // a file, database, field, parameter or record that does not exist
    InvalidValue, // a text or value that does not convert to what was asked for
    InvalidState, // the object is not in a state that allows the operation (closed, open, ...)
    Unsupported,  // a construct the layer does not understand and will not guess at
    NotADatabase, // the file exists but holds no database
    Io,           // a file that cannot be read or written
};

// The name of a kind, for logs and tests ("busy", "not-found", ...).
ERP_ERROR_EXPORT const char* kindName(Kind kind);

// The base of the errors the platform layers raise. message() is shown to the user unchanged;
// nativeCode() is the engine's own code where an engine raised it (SQLite's extended result
// code, the ORA number of a dialect error), 0 otherwise.
class ERP_ERROR_EXPORT Error : public std::runtime_error {
public:
    explicit Error(const QString& message, Kind kind = Kind::Failed, int nativeCode = 0);
    ~Error() override;

    const QString& message() const noexcept { return message_; }
    Kind kind() const noexcept { return kind_; }
    int nativeCode() const noexcept { return nativeCode_; }

private:
    QString message_;
    Kind kind_;
    int nativeCode_;
};

} // namespace error
