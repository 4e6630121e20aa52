#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page.h"
#include "platform/matrix/page_setup.h"

namespace matrix {

// Receives a job's pages one by one as they are finished, so that no sink needs the whole job
// in memory.
class ERP_MATRIX_EXPORT PageSink {
public:
    virtual ~PageSink() = default;
    virtual void begin(const PageSetup& setup) = 0;
    virtual void page(const Page& page) = 0;
    virtual void end() = 0;
};

} // namespace matrix
