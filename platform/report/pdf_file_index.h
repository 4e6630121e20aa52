#pragma once

#include "platform/report/pdf_syntax.h"

#include <QByteArray>

#include <vector>

class QIODevice;

namespace report {

// The cross-reference of a finished PDF file, read from its tail: the trailer and where each
// object lies. Only the table's subsection headers are kept; an object's entry is read from the
// file when asked for, so memory does not grow with the file. Reads the classic tables
// (QPdfWriter's), following /Prev to earlier updates; a cross-reference stream, a cut or
// damaged tail throws PdfSyntaxError.
class PdfFileIndex {
public:
    // `file` open for reading, random access.
    explicit PdfFileIndex(QIODevice& file);

    qint64 fileSize() const { return size_; }
    qint64 startXref() const { return startXref_; }
    // The newest trailer's entries, as written.
    const std::vector<PdfSyntax::Entry>& trailer() const { return trailer_; }
    // The trailer's /Size: one more than the highest object number.
    int objectCount() const { return objectCount_; }
    // Whether `ref` names an object in use, of that generation.
    bool inUse(PdfRef ref) const;
    // The text of the object's value (a dictionary, an array, ...), without its stream.
    QByteArray object(PdfRef ref) const;
    // The object's dictionary, taken apart.
    std::vector<PdfSyntax::Entry> dictionary(PdfRef ref) const;

private:
    struct Subsection {
        int first;
        int count;
        qint64 entries; // file offset of the first entry
    };
    struct Entry {
        qint64 offset = 0;
        int generation = 0;
        bool used = false;
    };

    QByteArray read(qint64 at, qint64 length) const;
    qint64 readStartXref() const;
    qint64 readSection(qint64 at, std::vector<PdfSyntax::Entry>& trailer);
    std::optional<Entry> entry(int number) const;

    QIODevice& file_;
    qint64 size_ = 0;
    qint64 startXref_ = 0;
    int objectCount_ = 0;
    std::vector<PdfSyntax::Entry> trailer_;
    std::vector<Subsection> sections_; // newest first
};

} // namespace report
