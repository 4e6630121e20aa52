/*
 * Finds objects in a PDF by working back from its last bytes. The constructor takes the startxref
 * offset, walks the table sections from newest to oldest and records where each run of entries
 * begins. A lookup then goes from object number to entry to file offset, and PdfSyntax cuts out
 * the value found there. File access passes through read(), which seeks first, so lookups may come
 * in any order, but each one moves the device's position.
 */
#include "platform/report/pdf_file_index.h"

#include <QIODevice>

#include <algorithm>

namespace report {

namespace {

constexpr qint64 kEntrySize = 20;      // "0000012345 00000 n\r\n"
constexpr qint64 kTailWindow = 1024;   // "startxref" lies in the last kilobyte
constexpr qint64 kHeaderWindow = 64 * 1024;
constexpr qint64 kMaxObjectBytes = 64 * 1024 * 1024;
constexpr qint64 kTrailerRoom = 4096;   // a trailer is read whole from the window it starts in
constexpr int kMaxSections = 256;
constexpr size_t kMaxSubsections = 4096;
constexpr int kMaxObjects = 8388607;   // the format's own limit

} // namespace

// The size is taken once: bytes appended to the file later stay outside what this index reads.
PdfFileIndex::PdfFileIndex(QIODevice& file) : file_(file), size_(file.size())
{
    startXref_ = readStartXref();
    qint64 at = startXref_;
    std::vector<qint64> seen;
    while (at >= 0) {
        // A /Prev leading back to a section already read would keep the loop going for ever.
        if (std::find(seen.begin(), seen.end(), at) != seen.end() || int(seen.size()) >= kMaxSections)
            throw PdfSyntaxError("the cross-reference sections loop");
        seen.push_back(at);
        std::vector<PdfSyntax::Entry> trailer;
        at = readSection(at, trailer);
        if (seen.size() == 1)
            trailer_ = std::move(trailer);
    }
    const std::optional<qint64> count = PdfSyntax::integerOf(PdfSyntax::find(trailer_, "/Size"));
    if (!count || *count > kMaxObjects)
        throw PdfSyntaxError("the trailer has no valid /Size");
    objectCount_ = int(*count);
}

QByteArray PdfFileIndex::read(qint64 at, qint64 length) const
{
    if (at < 0 || at > size_)
        throw PdfSyntaxError("an offset beyond the end of the file");
    // A window that reaches past the end is cut to what is left: 100 bytes before the end, a
    // request for 65536 returns 100. Callers therefore compare sizes when they need a full piece.
    length = std::min(length, size_ - at);
    if (!file_.seek(at))
        throw PdfSyntaxError("the file cannot be read");
    QByteArray bytes = file_.read(length);
    if (bytes.size() != length)
        throw PdfSyntaxError("the file cannot be read");
    return bytes;
}

qint64 PdfFileIndex::readStartXref() const
{
    const qint64 from = std::max<qint64>(0, size_ - kTailWindow);
    const QByteArray tail = read(from, size_ - from);
    // An updated file may hold several of these keywords in its tail; the last belongs to the
    // newest section.
    const qsizetype keyword = tail.lastIndexOf("startxref");
    if (keyword < 0)
        throw PdfSyntaxError("no startxref at the end of the file");
    PdfSyntax s(tail, keyword + 9);
    const qint64 at = s.integer();
    if (at >= size_)
        throw PdfSyntaxError("startxref beyond the end of the file");
    return at;
}

// Reads the section at `at` into sections_ and `trailer`; returns the previous section's offset,
// or -1.
qint64 PdfFileIndex::readSection(qint64 at, std::vector<PdfSyntax::Entry>& trailer)
{
    qint64 base = at;
    QByteArray window = read(base, kHeaderWindow);
    PdfSyntax s(window);
    if (!s.keyword("xref"))
        throw PdfSyntaxError("no cross-reference table where startxref points (a stream is not read)");
    for (;;) {
        if (s.keyword("trailer"))
            break;
        const qint64 first = s.integer();
        const qint64 count = s.integer();
        s.skipSpace();
        // After the white space is skipped, the position is that of the first entry's first digit,
        // made a file offset by adding the window's base.
        const qint64 entries = base + s.position();
        // Both numbers have at most 12 digits, so these sums fit in qint64; passing the check also
        // makes the narrowing to int below lossless.
        if (first + count > kMaxObjects || entries + count * kEntrySize > size_)
            throw PdfSyntaxError("a cross-reference subsection beyond the file");
        if (sections_.size() >= kMaxSubsections)
            throw PdfSyntaxError("too many cross-reference subsections");
        sections_.push_back({int(first), int(count), entries});
        at = entries + count * kEntrySize;
        // The next header and the trailer are read from the same window while it holds them.
        if (at + kTrailerRoom > base + window.size() && base + window.size() < size_) {
            // A run of 5000 entries takes 100000 bytes, more than one window, so reading resumes
            // with a new window that starts right after the run.
            base = at;
            window = read(base, kHeaderWindow);
        }
        // The parser only views the window's bytes, so it must be built again once the window has
        // been replaced.
        s = PdfSyntax(window, at - base);
    }
    trailer = s.dictionary();
    const QByteArrayView prev = PdfSyntax::find(trailer, "/Prev");
    if (prev.isEmpty())
        return -1;
    const std::optional<qint64> previous = PdfSyntax::integerOf(prev);
    if (!previous || *previous >= size_)
        throw PdfSyntaxError("a /Prev beyond the end of the file");
    return *previous;
}

std::optional<PdfFileIndex::Entry> PdfFileIndex::entry(int number) const
{
    // Sections are stored newest first, so the first match is the object's latest version and
    // older entries for the same number are never reached.
    for (const Subsection& sub : sections_) {
        if (number < sub.first || number >= sub.first + sub.count)
            continue;
        // Entries have a fixed size, which allows a direct jump: object 7 in a run starting at 5
        // lies 2 * 20 = 40 bytes after the run's first entry.
        const QByteArray text = read(sub.entries + (number - sub.first) * kEntrySize, kEntrySize);
        if (text.size() != kEntrySize)
            throw PdfSyntaxError("a damaged cross-reference entry");
        const std::optional<qint64> offset = PdfSyntax::integerOf(QByteArrayView(text).first(10));
        const std::optional<qint64> generation = PdfSyntax::integerOf(QByteArrayView(text).sliced(11, 5));
        if (!offset || !generation || (text[17] != 'n' && text[17] != 'f'))
            throw PdfSyntaxError("a damaged cross-reference entry");
        return Entry{*offset, int(*generation), text[17] == 'n'};
    }
    return std::nullopt;
}

bool PdfFileIndex::inUse(PdfRef ref) const
{
    // Number 0 heads the list of free entries and is never an object.
    if (ref.number <= 0 || ref.number >= objectCount_)
        return false;
    const std::optional<Entry> e = entry(ref.number);
    return e && e->used && e->generation == ref.generation && e->offset < size_;
}

QByteArray PdfFileIndex::object(PdfRef ref) const
{
    if (!inUse(ref))
        throw PdfSyntaxError("an object missing from the cross-reference");
    const qint64 offset = entry(ref.number)->offset;
    // The object is read in growing pieces until its value is whole.
    for (qint64 length = 4096;; length *= 4) {
        const QByteArray text = read(offset, std::min(length, kMaxObjectBytes));
        PdfSyntax s(text);
        if (s.integer() != ref.number || s.integer() != ref.generation || !s.keyword("obj"))
            throw PdfSyntaxError("the cross-reference points beside an object");
        try {
            const QByteArrayView value = s.value();
            return value.toByteArray();
        } catch (const PdfSyntaxError&) {
            // A failed parse may only mean that the piece was too short, so it is retried with
            // four times the length. It is final when the file had no more bytes to give or the
            // largest piece was already tried.
            if (text.size() < length || length >= kMaxObjectBytes)
                throw;
        }
    }
}

std::vector<PdfSyntax::Entry> PdfFileIndex::dictionary(PdfRef ref) const
{
    const QByteArray text = object(ref);
    PdfSyntax s(text);
    return s.dictionary();
}

} // namespace report
