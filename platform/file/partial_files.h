#pragma once

#include "platform/file/file_export.h"

#include <QString>

namespace file {

// The names of the files being written beside their targets: ".<name>.<pid>.<random>.part",
// so that a later run can tell what a killed run left behind (its process is gone) from what a
// live one is writing. A writer that builds the file through another library (SQLite) may
// leave companions named after it ("-journal", "-wal", "-shm"); they go with it.
class ERP_FILE_EXPORT PartialFiles {
public:
    // A fresh name beside `target` (absolute), with this process's id and `random` (6 characters).
    static QString nameFor(const QString& target, const QString& random);

    // Removes from `folder` every partial file (and companion) whose process no longer runs.
    // Only regular files that carry the partial-file name; never a file of a live process.
    // Returns how many were removed.
    static int clearStale(const QString& folder);

    // True when `pid` is known to have ended (kill(pid, 0) answers "no such process").
    static bool processGone(qint64 pid);
};

} // namespace file
