#pragma once

#include "platform/report/pdf_syntax.h"

#include <QByteArray>

#include <utility>
#include <vector>

class QIODevice;

namespace report {

// An incremental update appended to a finished PDF file: new objects and new versions of old
// ones, then the cross-reference section that lists them and a trailer pointing back at the
// file's own section (/Prev). The bytes already in the file are not touched.
class PdfUpdate {
public:
    // `out` is positioned at the end of the file, `fileSize` bytes long.
    PdfUpdate(QIODevice& out, qint64 fileSize);

    // Writes the object `ref` with `value` (a dictionary's text, ...). Throws PdfSyntaxError
    // when `out` refuses the bytes.
    void object(PdfRef ref, const QByteArray& value);
    // The cross-reference section and the trailer: `trailer` holds its entries but /Prev,
    // which is `previousXref`.
    void finish(const std::vector<PdfSyntax::Entry>& trailer, qint64 previousXref);

private:
    void write(const QByteArray& bytes);
    void flush();

    QIODevice& out_;
    qint64 position_;
    QByteArray pending_; // written in pieces of some kilobytes
    std::vector<std::pair<PdfRef, qint64>> written_; // and where
};

} // namespace report
