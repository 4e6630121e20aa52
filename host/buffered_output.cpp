/*
 * Gathers small writes in memory and passes them on in blocks; the first refusal sticks and fails
 * whatever follows.
 */
#include "host/buffered_output.h"

namespace host {

BufferedOutput::BufferedOutput(QIODevice& target) : target_(target)
{
    held_.reserve(kBlock);
    QIODevice::open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

bool BufferedOutput::flush()
{
    if (failed_)
        return false;
    // A short write counts as a refusal too, since part of the block is missing.
    if (!held_.isEmpty() && target_.write(held_) != held_.size())
        failed_ = true;
    held_.clear();
    return !failed_;
}

qint64 BufferedOutput::writeData(const char* data, qint64 length)
{
    if (failed_)
        return -1;
    held_.append(data, length);
    if (held_.size() >= kBlock && !flush())
        return -1;
    return length;
}

} // namespace host
