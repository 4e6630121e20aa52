#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page_sink.h"

#include <QIODevice>

namespace matrix {

// Streams a job's text rendering (UTF-8) to a device: per page its header line, then its grid.
// The device is not owned and must be open for writing.
class ERP_MATRIX_EXPORT TextWriter : public PageSink {
public:
    explicit TextWriter(QIODevice* device) : device_(device) {}

    void begin(const PageSetup& setup) override { setup_ = setup; }
    void page(const Page& page) override;
    void end() override {}

private:
    QIODevice* device_;
    PageSetup setup_;
};

} // namespace matrix
