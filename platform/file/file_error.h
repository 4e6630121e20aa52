#pragma once

#include "platform/file/file_export.h"

#include "platform/error/error.h"

namespace file {

// An output that could not be written whole, or a target refused before writing. message() is
// the reason in the user's language; reason() lets a caller react without reading it.
class ERP_FILE_EXPORT FileError : public error::Error {
public:
    enum class Reason {
        DiskFull,          // no space left (or the quota is used up)
        FolderNotWritable, // no permission, or a read-only file system
        FolderMissing,     // the target's folder does not exist
        NotRegularFile,    // the target exists and is a device, folder, symbolic link, pipe or socket
        Exists,            // the target exists and the writer must not replace it
        TooLarge,          // the file grew past what the system allows
        Failed,            // any other failure; the message carries the system's own text
    };

    FileError(Reason reason, const QString& message, int systemError = 0);
    ~FileError() override;

    Reason reason() const noexcept { return reason_; }
    int systemError() const noexcept { return nativeCode().number(); }

private:
    Reason reason_;
};

} // namespace file
