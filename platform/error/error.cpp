#include "platform/error/error.h"

#include "platform/error/oracle_error.h"

#include <utility>

namespace error {

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::Failed:
        return "failed";
    case Kind::Busy:
        return "busy";
    case Kind::NotFound:
        return "not-found";
    case Kind::InvalidValue:
        return "invalid-value";
    case Kind::InvalidState:
        return "invalid-state";
    case Kind::Unsupported:
        return "unsupported";
    case Kind::NotADatabase:
        return "not-a-database";
    case Kind::Io:
        return "io";
    }
    return "failed";
}

Error::Error(const QString& message, Kind kind, NativeCode nativeCode)
    : std::runtime_error(message.toStdString()),
      message_(message),
      kind_(kind),
      nativeCode_(std::move(nativeCode)),
      oracleCode_(OracleError::numberIn(message))
{
}

// Out of line: the vtable and type information live in this library only, so a catch in any
// other library matches.
Error::~Error() = default;

} // namespace error
