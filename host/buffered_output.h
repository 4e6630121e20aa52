#pragma once

#include <QByteArray>
#include <QIODevice>

namespace host {

// Hands the many small writes of a long job (a page, a line at a time) to its target in blocks,
// so that a file written page by page costs a system call per block, not per page. What is
// still held goes to the target with flush(); a write the target refuses makes every later one
// fail, as the target itself would.
class BufferedOutput : public QIODevice {
public:
    static constexpr qint64 kBlock = 256 * 1024;

    explicit BufferedOutput(QIODevice& target);
    // Hands over what is held; false when the target refused it.
    bool flush();

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 length) override;

private:
    QIODevice& target_;
    QByteArray held_;
    bool failed_ = false;
};

} // namespace host
