#pragma once

#include "platform/file/file_export.h"

#include "platform/file/file_error.h"

#include <QString>

namespace lang {
class Translator;
}

namespace file {

// The texts of the file layer's errors, in Portuguese, Spanish and English. The language is
// that of translator(): Portuguese until a dispatcher linked to it switches it.
class ERP_FILE_EXPORT FileMessages {
public:
    static lang::Translator& translator();

    // The error for a failed system call on `target` (errno in systemError).
    static FileError fromSystemError(const QString& target, int systemError);
    static FileError notRegularFile(const QString& target);
    static FileError exists(const QString& target);
    static FileError error(FileError::Reason reason, const QString& target, int systemError = 0);
};

} // namespace file
