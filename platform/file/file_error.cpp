/*
 * Builds the file layer's error: Exists gets kind InvalidState, the other reasons Io, and a
 * nonzero errno is kept as the "system" native code.
 */
#include "platform/file/file_error.h"

namespace file {

FileError::FileError(Reason reason, const QString& message, int systemError)
    : error::Error(message, reason == Reason::Exists ? error::Kind::InvalidState : error::Kind::Io,
                   systemError ? error::NativeCode{QStringLiteral("system"), QString::number(systemError)}
                               : error::NativeCode{}),
      reason_(reason)
{
}

FileError::~FileError() = default;

} // namespace file
