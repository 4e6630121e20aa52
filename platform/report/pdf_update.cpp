/*
 * Appends objects to the end of a PDF and then the table and trailer that make them current. Each
 * object() call notes the offset at which its text begins; finish() turns those notes into the
 * table and must come last, once. Output is gathered in memory and written in pieces.
 */
#include "platform/report/pdf_update.h"

#include <QIODevice>

#include <algorithm>

namespace report {

PdfUpdate::PdfUpdate(QIODevice& out, qint64 fileSize) : out_(out), position_(fileSize)
{
    // The file may end right after its %%EOF.
    write("\n");
}

// The position counts bytes still pending too, so offsets do not depend on when a flush happens.
void PdfUpdate::write(const QByteArray& bytes)
{
    pending_ += bytes;
    position_ += bytes.size();
    if (pending_.size() >= 64 * 1024)
        flush();
}

void PdfUpdate::flush()
{
    if (out_.write(pending_) != pending_.size())
        throw PdfSyntaxError("the file cannot be written");
    pending_.clear();
}

void PdfUpdate::object(PdfRef ref, const QByteArray& value)
{
    // Noted before the write, which moves the position past the object.
    written_.emplace_back(ref, position_);
    write(QByteArray::number(ref.number) + ' ' + QByteArray::number(ref.generation) + " obj\n" + value +
          "\nendobj\n");
}

void PdfUpdate::finish(const std::vector<PdfSyntax::Entry>& trailer, qint64 previousXref)
{
    // Objects arrive in any order, but runs can only be found in ascending numbers: 40, 41, 1
    // becomes the subsections "1 1" and "40 2".
    std::sort(written_.begin(), written_.end(),
              [](const auto& a, const auto& b) { return a.first.number < b.first.number; });
    const qint64 xref = position_;
    QByteArray text = "xref\n0 1\n0000000000 65535 f\r\n";
    // One subsection per run of consecutive numbers.
    for (size_t i = 0; i < written_.size();) {
        size_t end = i + 1;
        while (end < written_.size() && written_[end].first.number == written_[end - 1].first.number + 1)
            ++end;
        text += QByteArray::number(written_[i].first.number) + ' ' + QByteArray::number(qint64(end - i)) + '\n';
        for (; i < end; ++i)
            text += QByteArray::number(written_[i].second).rightJustified(10, '0') + ' ' +
                    QByteArray::number(written_[i].first.generation).rightJustified(5, '0') + " n\r\n";
    }
    text += "trailer\n<<";
    // The old /Prev is left out, since the new trailer must point to the section that was newest
    // until now.
    for (const PdfSyntax::Entry& e : trailer)
        if (e.key != "/Prev")
            text += '\n' + e.key + ' ' + e.value;
    text += "\n/Prev " + QByteArray::number(previousXref) + "\n>>\nstartxref\n" + QByteArray::number(xref) +
            "\n%%EOF\n";
    write(text);
    flush();
}

} // namespace report
