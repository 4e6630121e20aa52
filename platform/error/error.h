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

// The code an engine or the system gave a failure, as it writes it, with the engine it belongs to
// (as QSqlError::nativeErrorCode() keeps it): SQLite's extended result code {"sqlite", "261"},
// PostgreSQL's SQLSTATE {"postgresql", "22012"}, an errno {"system", "28"}. Empty when no engine
// raised the error.
struct ERP_ERROR_EXPORT NativeCode {
    QString engine;
    QString code;

    bool isEmpty() const { return code.isEmpty(); }
    // The code as a number (SQLite's result codes, errno); 0 for one that is not.
    int number() const { return code.toInt(); }
    bool operator==(const NativeCode& other) const = default;
};

// The base of the errors the platform layers raise. message() is shown to the user unchanged;
// nativeCode() is the engine's own code where an engine raised it; oracleCode() the number of
// the Oracle error the message names ("ORA-01476: ..." is 1476), 0 when it names none.
class ERP_ERROR_EXPORT Error : public std::runtime_error {
public:
    explicit Error(const QString& message, Kind kind = Kind::Failed, NativeCode nativeCode = {});
    ~Error() override;

    const QString& message() const noexcept { return message_; }
    Kind kind() const noexcept { return kind_; }
    const NativeCode& nativeCode() const noexcept { return nativeCode_; }
    int oracleCode() const noexcept { return oracleCode_; }

private:
    QString message_;
    Kind kind_;
    NativeCode nativeCode_;
    int oracleCode_;
};

} // namespace error
