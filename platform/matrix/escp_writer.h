#pragma once

#include "platform/matrix/matrix_export.h"

#include "platform/matrix/escp_encoder.h"
#include "platform/matrix/page_sink.h"

#include <QIODevice>
#include <QString>
#include <optional>

namespace matrix {

// Streams a job as ESC/P to a device (a file, a printer device, a raw print job), page by page.
// The device is not owned and must be open for writing.
class ERP_MATRIX_EXPORT EscpWriter : public PageSink {
public:
    explicit EscpWriter(QIODevice* device) : device_(device) {}

    void begin(const PageSetup& setup) override;
    void page(const Page& page) override;
    void end() override;

    bool failed() const { return !error_.isEmpty(); }
    QString errorString() const { return error_; }

private:
    void write(const QByteArray& bytes);

    QIODevice* device_;
    std::optional<EscpEncoder> encoder_;
    QByteArray pageBytes_; // one buffer for every page
    QString error_;
};

} // namespace matrix
