#pragma once

#include "platform/matrix/matrix_export.h"

#include <QIODevice>
#include <QString>
#include <memory>

namespace matrix {

// A raw job on a CUPS queue, written to like a file: the bytes reach the printer untouched
// (no filter), as a matrix printer needs. Built with libcups it creates the job with the "raw"
// option and streams each write into the document; without it, it feeds `lp -o raw`.
// An empty queue name means the system's default destination.
class ERP_MATRIX_EXPORT RawPrintDevice : public QIODevice {
    Q_OBJECT
public:
    RawPrintDevice(const QString& queue, const QString& title, QObject* parent = nullptr);
    ~RawPrintDevice() override;

    // Only WriteOnly; creates the job. On failure errorString() says why.
    bool open(OpenMode mode) override;
    // Ends the document so the job prints; false (and errorString()) when the queue refused it.
    bool finish();
    void close() override;
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    struct Backend;
    QString queue_;
    QString title_;
    std::unique_ptr<Backend> backend_;
};

} // namespace matrix
