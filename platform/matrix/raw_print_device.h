#pragma once

#include "platform/matrix/matrix_export.h"

#include <QIODevice>
#include <QString>
#include <memory>

class QTemporaryFile;

namespace matrix {

// A raw job on a CUPS queue, written to like a file: the bytes reach the printer untouched
// (no filter), as a matrix printer needs. The bytes are spooled to a temporary file and handed
// to the queue as one job by finish(): a job that fails or is abandoned half-way (close()
// without finish(), an error, a cancel) never reaches the printer, so no half form is printed.
// Built with libcups it submits through the library; without it, through `lp -o raw`.
// An empty queue name means the system's default destination.
class ERP_MATRIX_EXPORT RawPrintDevice : public QIODevice {
    Q_OBJECT
public:
    RawPrintDevice(const QString& queue, const QString& title, QObject* parent = nullptr);
    ~RawPrintDevice() override;

    // Only WriteOnly. Checks that the queue exists and takes jobs, then opens the spool; on
    // failure errorString() says why, in the user's words.
    bool open(OpenMode mode) override;
    // Sends the spooled bytes as one job; false (and errorString()) when the queue refused it.
    bool finish();
    // Abandons the job: nothing is sent.
    void close() override;
    bool isSequential() const override { return true; }

    // The queue's id of the last job finish() sent (0 before).
    int jobId() const { return jobId_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QString queue_;
    QString title_;
    std::unique_ptr<QTemporaryFile> spool_;
    int jobId_ = 0;
};

} // namespace matrix
