#pragma once

#include "platform/file/file_export.h"

#include <QtGlobal>

namespace file {

// The seam through which tests make writes fail part-way, as on a disk that fills up, without
// needing a small file system: once the process has written `bytes` through output files, every
// further write fails with "no space left". Unlimited unless set; a process started with
// ERP_FILE_WRITE_BUDGET=N in its environment starts with a budget of N bytes.
class ERP_FILE_EXPORT WriteBudget {
public:
    static void set(qint64 bytes);
    static void clear();
    // Takes up to `bytes` from the budget; how many may be written (all of them when unlimited).
    static qint64 take(qint64 bytes);
    // Whether a file of `size` bytes written by another library still fits, counting it against
    // the budget; false when it would not have.
    static bool fits(qint64 size);
};

} // namespace file
