/*
 * Builds the objects that carry bookmarks and document information and hands them to PdfUpdate as
 * an addition to a finished file. PdfFileIndex supplies the old trailer, catalog and pages; the
 * dictionaries are edited as lists of keys and raw value texts, so entries not touched here are
 * written back as they were read. New objects take numbers from the old /Size upwards, while
 * changed ones keep their number and so replace the old version. The trailer goes last, once the
 * final object count is known.
 */
#include "platform/report/pdf_outline.h"

#include "platform/report/pdf_file_index.h"
#include "platform/report/pdf_update.h"
#include "platform/report/report_error.h"

#include <QIODevice>

#include <algorithm>

namespace report {

namespace {

constexpr int kMaxTreeDepth = 32;

using Entries = std::vector<PdfSyntax::Entry>;

// Where PDFDocEncoding agrees with Latin-1: such a text is written as it is, one byte a character.
bool isDocEncoded(char16_t c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xFF && c != 0xAD); }

// A text string: a literal one when every character allows it, else UTF-16 with its byte order
// mark, in hexadecimal.
QByteArray textString(const QString& s)
{
    // Control characters fail the test too, so a title with a line break takes the UTF-16 form. An
    // empty text passes and gives "()".
    if (std::all_of(s.begin(), s.end(), [](QChar c) { return isDocEncoded(c.unicode()); })) {
        QByteArray literal = "(";
        for (const QChar c : s) {
            // Unescaped, these would end or unbalance the literal: "Total (net)" is written as
            // "(Total \(net\))".
            if (c == u'(' || c == u')' || c == u'\\')
                literal += '\\';
            literal += char(c.unicode());
        }
        return literal + ')';
    }
    QByteArray bytes("\xFE\xFF", 2);
    bytes.reserve(2 + 2 * s.size());
    // Each QChar is one UTF-16 unit, written high byte first, so a surrogate pair comes out as its
    // two units in order. The single letter U+03A9 gives <FEFF03A9>.
    for (const QChar c : s) {
        bytes += char(c.unicode() >> 8);
        bytes += char(c.unicode() & 0xFF);
    }
    return '<' + bytes.toHex().toUpper() + '>';
}

QByteArray refText(PdfRef ref) { return QByteArray::number(ref.number) + ' ' + QByteArray::number(ref.generation) + " R"; }

QByteArray refText(int number) { return refText(PdfRef{number, 0}); }

PdfRef referenceIn(const Entries& dict, QByteArrayView key)
{
    const std::optional<PdfRef> ref = PdfSyntax::referenceOf(PdfSyntax::find(dict, key));
    if (!ref)
        throw PdfSyntaxError("a reference is missing: " + key.toByteArray().toStdString());
    return *ref;
}

// Replaces the first entry with that key, the same one PdfSyntax::find() returns, or appends a new
// one. The value must already be PDF text, since dictionaryText() writes it without escaping.
void set(Entries& dict, const QByteArray& key, const QByteArray& value)
{
    for (PdfSyntax::Entry& e : dict)
        if (e.key == key) {
            e.value = value;
            return;
        }
    dict.push_back({key, value});
}

void remove(Entries& dict, QByteArrayView key)
{
    dict.erase(std::remove_if(dict.begin(), dict.end(), [&](const PdfSyntax::Entry& e) { return e.key == key; }),
               dict.end());
}

QByteArray dictionaryText(const Entries& dict)
{
    QByteArray text = "<<";
    for (const PdfSyntax::Entry& e : dict)
        text += '\n' + e.key + ' ' + e.value;
    return text + "\n>>";
}

// The leaves of the page tree under `node`, in order.
void collectPages(const PdfFileIndex& index, PdfRef node, int depth, std::vector<PdfRef>& pages)
{
    // Bounds the recursion when a damaged tree names one of its own ancestors as a kid.
    if (depth > kMaxTreeDepth)
        throw PdfSyntaxError("the page tree is nested too deep");
    // A node without /Kids makes referencesOf() throw, so an intermediate node is never mistaken
    // for an empty one.
    const Entries dict = index.dictionary(node);
    const std::vector<PdfRef> kids = PdfSyntax::referencesOf(PdfSyntax::find(dict, "/Kids"));
    const std::optional<qint64> count = PdfSyntax::integerOf(PdfSyntax::find(dict, "/Count"));
    // A flat node (QPdfWriter's) names its pages itself: they are checked in the
    // cross-reference, not read.
    if (count && *count == qint64(kids.size()) && !kids.empty() &&
        PdfSyntax::find(index.dictionary(kids.front()), "/Type") == "/Page") {
        // With /Count 500 and 500 kids only the first kid's dictionary is read; the others cost
        // one table entry each.
        for (const PdfRef& kid : kids)
            if (!index.inUse(kid))
                throw PdfSyntaxError("a page missing from the cross-reference");
        pages.insert(pages.end(), kids.begin(), kids.end());
        return;
    }
    for (const PdfRef& kid : kids) {
        if (PdfSyntax::find(index.dictionary(kid), "/Type") == "/Pages")
            collectPages(index, kid, depth + 1, pages);
        else
            pages.push_back(kid);
    }
}

// How the outline's items hang together: indexes into the entries, -1 for none (as a parent:
// the outline's root).
struct Links {
    std::vector<int> parent, prev, next, first, last, children;
    int rootFirst = -1, rootLast = -1, rootChildren = 0;
};

// Links the flat list in one pass. For levels 0, 1, 1, 0 the items 1 and 2 become children of 0,
// and 3 follows 0 at the root: rootFirst is 0, rootLast 3, rootChildren 2 and children[0] 2.
Links linksOf(const std::vector<OutlineEntry>& entries)
{
    const size_t n = entries.size();
    Links l{std::vector<int>(n, -1), std::vector<int>(n, -1), std::vector<int>(n, -1),
            std::vector<int>(n, -1), std::vector<int>(n, -1), std::vector<int>(n, 0)};
    std::vector<int> open; // the last item of each level
    for (size_t i = 0; i < n; ++i) {
        // A level deeper than one below the last entry hangs from the deepest open one.
        const size_t level = std::min(size_t(std::max(entries[i].level, 0)), open.size());
        // Closes the previous item of this level and everything below it; what remains on top is
        // the parent.
        open.resize(level);
        const int parent = open.empty() ? -1 : open.back();
        // The references stay valid because the vectors have their full size from the start.
        int& first = parent < 0 ? l.rootFirst : l.first[parent];
        int& last = parent < 0 ? l.rootLast : l.last[parent];
        l.parent[i] = parent;
        // The old last sibling has to be read before `last` is overwritten with this item.
        l.prev[i] = last;
        if (last >= 0)
            l.next[last] = int(i);
        else
            first = int(i);
        last = int(i);
        ++(parent < 0 ? l.rootChildren : l.children[parent]);
        open.push_back(int(i));
    }
    return l;
}

// Writes the outline's items as objects first..first+n-1 and its root as first+n; returns the root.
int writeOutline(PdfUpdate& update, int first, const std::vector<OutlineEntry>& entries,
                 const std::vector<PdfRef>& pages)
{
    const Links l = linksOf(entries);
    const int root = first + int(entries.size());
    // With first = 40 and three entries, the items are 40 to 42 and the root is 43. As -1 maps to
    // the root, siblings are tested for -1 before they are written.
    const auto number = [&](int item) { return item < 0 ? root : first + item; };
    for (size_t i = 0; i < entries.size(); ++i) {
        // Pages count from 1; a number outside the document opens the nearest page, so 0 gives the
        // first and 9 of 5 the last.
        const size_t page = size_t(std::clamp(entries[i].page, 1, int(pages.size()))) - 1;
        QByteArray item = "<<\n/Title " + textString(entries[i].text) + "\n/Parent " + refText(number(l.parent[i]));
        if (l.prev[i] >= 0)
            item += "\n/Prev " + refText(number(l.prev[i]));
        if (l.next[i] >= 0)
            item += "\n/Next " + refText(number(l.next[i]));
        // A negative count marks an item as closed. Its children are closed as well, so only
        // direct children are counted.
        if (l.children[i] > 0) // closed: the manifests first
            item += "\n/First " + refText(number(l.first[i])) + "\n/Last " + refText(number(l.last[i])) +
                    "\n/Count -" + QByteArray::number(l.children[i]);
        item += "\n/Dest [" + refText(pages[page]) + " /Fit]\n>>";
        update.object({first + int(i), 0}, item);
    }
    // All items start closed, so the number visible under the root is just that of its top-level
    // items.
    update.object({root, 0}, "<<\n/Type /Outlines\n/First " + refText(number(l.rootFirst)) + "\n/Last " +
                                 refText(number(l.rootLast)) + "\n/Count " + QByteArray::number(l.rootChildren) +
                                 "\n>>");
    return root;
}

// Starts from the existing information so that its other keys survive; an empty field leaves the
// old value in place instead of blanking it.
Entries describedInfo(const PdfFileIndex& index, std::optional<PdfRef> old, const DocumentInfo& info)
{
    Entries dict = old ? index.dictionary(*old) : Entries{};
    const std::pair<const char*, const QString*> fields[] = {
        {"/Title", &info.title}, {"/Author", &info.author}, {"/Subject", &info.subject}};
    for (const auto& [key, value] : fields)
        if (!value->isEmpty())
            set(dict, key, textString(*value));
    return dict;
}

void appendUpdate(QIODevice& written, QIODevice& out, const std::vector<OutlineEntry>& entries,
                  const DocumentInfo& info)
{
    const PdfFileIndex index(written);
    Entries trailer = index.trailer();
    const PdfRef catalogRef = referenceIn(trailer, "/Root");
    Entries catalog = index.dictionary(catalogRef);
    std::vector<PdfRef> pages;
    collectPages(index, referenceIn(catalog, "/Pages"), 0, pages);

    // Offsets in the update count from the old size, so `out` has to stand at that position.
    PdfUpdate update(out, index.fileSize());
    // /Size is one above the highest number, hence the first free one. With /Size 40, three
    // entries and new information, the outline takes 40 to 43, the information 44, and the new
    // /Size is 45.
    int next = index.objectCount();
    if (!entries.empty() && !pages.empty()) {
        const int root = writeOutline(update, next, entries, pages);
        next = root + 1;
        set(catalog, "/Outlines", refText(root));
        set(catalog, "/PageMode", "/UseOutlines");
        update.object(catalogRef, dictionaryText(catalog));
    }
    if (!info.title.isEmpty() || !info.author.isEmpty() || !info.subject.isEmpty()) {
        std::optional<PdfRef> infoRef = PdfSyntax::referenceOf(PdfSyntax::find(trailer, "/Info"));
        // A reference to a freed or absent object cannot be read, so a new information object
        // takes its place.
        if (infoRef && !index.inUse(*infoRef))
            infoRef.reset();
        const Entries described = describedInfo(index, infoRef, info);
        if (!infoRef)
            infoRef = PdfRef{next++, 0};
        update.object(*infoRef, dictionaryText(described));
        set(trailer, "/Info", refText(*infoRef));
    }
    // This key points to a cross-reference stream of the old section; the new section is a plain
    // table.
    remove(trailer, "/XRefStm");
    set(trailer, "/Size", QByteArray::number(next));
    update.finish(trailer, index.startXref());
}

} // namespace

void PdfOutline::append(QIODevice& written, QIODevice& out, const std::vector<OutlineEntry>& entries,
                        const DocumentInfo& info)
{
    try {
        appendUpdate(written, out, entries, info);
    } catch (const PdfSyntaxError& e) {
        // Callers see a single error type for an unreadable file and for a failed write, with the
        // parser's reason kept in the message.
        throw ReportError(QStringLiteral("Não foi possível gravar o índice do arquivo PDF: %1")
                              .arg(QString::fromLocal8Bit(e.what())), error::Kind::Io);
    }
}

} // namespace report
