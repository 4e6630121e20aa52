#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/page_sink.h"

#include <QIODevice>

namespace matrix {

// Streams a job's items as tab-separated UTF-8 text with the header
// "page	line	column	align	pitch	text", one line per item in the order it was placed:
// line and column as asked, align "left" or "right", pitch "10", "12", "17", "20" or
// "default", text as printed (control characters as blanks).
class ERP_MATRIX_EXPORT ItemListWriter : public PageSink {
public:
    explicit ItemListWriter(QIODevice* device) : device_(device) {}

    void begin(const PageSetup& setup) override;
    void page(const Page& page) override;
    void end() override {}

private:
    QIODevice* device_;
};

} // namespace matrix
