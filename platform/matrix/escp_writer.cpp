/*
 * Streams a job to the device: begin() makes a fresh encoder, page() encodes and writes, and the
 * first failed write stops all later output.
 */
#include "platform/matrix/escp_writer.h"

#include <QFileDevice>

namespace matrix {

void EscpWriter::begin(const PageSetup& setup)
{
    encoder_.emplace(setup);
    error_.clear();
    write(encoder_->jobStart());
}

void EscpWriter::page(const Page& page)
{
    // resize(0) keeps the buffer's memory for the next page, which clear() would release.
    pageBytes_.resize(0);
    encoder_->page(page, pageBytes_);
    write(pageBytes_);
}

void EscpWriter::end()
{
    auto* file = qobject_cast<QFileDevice*>(device_);
    if (file && !failed() && !file->flush())
        error_ = file->errorString();
}

void EscpWriter::write(const QByteArray& bytes)
{
    if (failed())
        return;
    if (device_->write(bytes) != bytes.size())
        error_ = device_->errorString();
}

} // namespace matrix
