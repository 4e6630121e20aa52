/*
 * Saves a report's pages and outline as a stream of tagged records and reads them back. beginJob()
 * opens the output and writes magic, version and title; addPage() and addOutline() append records
 * in call order; endJob() adds the end mark and commits, while abortJob() drops the output. read()
 * checks the header, then collects records until the end mark. The writers and readers here must
 * agree field by field, since the stream holds no field names or lengths to skip by.
 */
#include "platform/report/archive_device.h"

#include "platform/file/output_file.h"

#include <QFile>

#include "platform/report/report_error.h"

namespace report {

namespace {

constexpr quint32 kMagic = 0x52504146; // "RPAF"
// Version 2 keeps whether a text is cut at its box; version 1 archives read as uncut.
constexpr quint32 kVersion = 2;
// These values and those of ItemTag are stored in the files: renumbering one would make existing
// archives unreadable.
enum Record : quint8 { PageRecord = 1, OutlineRecord = 2, EndRecord = 3 };
enum ItemTag : quint8 { TextTag = 1, LineTag = 2, RectTag = 3, ImageTag = 4 };

// Field order and types must match readFont().
void writeFont(QDataStream& s, const Font& f)
{
    s << f.family << f.size << f.bold << f.italic << f.underline << f.color;
}

void readFont(QDataStream& s, Font& f)
{
    s >> f.family >> f.size >> f.bold >> f.italic >> f.underline >> f.color;
}

// The tag goes first, as readItem() chooses the type by it. A run's band name is not stored.
void writeItem(QDataStream& s, const DisplayItem& item)
{
    if (const auto* t = std::get_if<TextRun>(&item)) {
        s << quint8(TextTag) << t->box << t->text << quint32(t->alignment);
        writeFont(s, t->font);
        // Written after the font, where readItem() expects it from version 2 on.
        s << t->clip;
    } else if (const auto* l = std::get_if<LineItem>(&item)) {
        s << quint8(LineTag) << l->from << l->to << l->weight << l->color;
    } else if (const auto* r = std::get_if<RectItem>(&item)) {
        s << quint8(RectTag) << r->box << r->fill << r->pen << r->penWeight;
    } else if (const auto* i = std::get_if<ImageItem>(&item)) {
        s << quint8(ImageTag) << i->box << i->image;
    }
}

DisplayItem readItem(QDataStream& s, quint32 version)
{
    quint8 tag = 0;
    s >> tag;
    switch (tag) {
    case TextTag: {
        TextRun t;
        quint32 alignment = 0;
        s >> t.box >> t.text >> alignment;
        t.alignment = Qt::Alignment(int(alignment));
        readFont(s, t.font);
        // A version 1 stream has no such field; reading it would take the next item's tag and
        // shift everything after it.
        if (version >= 2)
            s >> t.clip;
        return t;
    }
    case LineTag: {
        LineItem l;
        s >> l.from >> l.to >> l.weight >> l.color;
        return l;
    }
    case RectTag: {
        RectItem r;
        s >> r.box >> r.fill >> r.pen >> r.penWeight;
        return r;
    }
    case ImageTag: {
        ImageItem i;
        s >> i.box >> i.image;
        return i;
    }
    default:
        // An unknown tag has no known length, so reading cannot continue past it.
        throw ReportError(QStringLiteral("Arquivo de relatório inválido"), error::Kind::Io);
    }
}

} // namespace

ArchiveDevice::ArchiveDevice(const QString& fileName) : fileName_(fileName) {}

// Defined here, where file::OutputFile is a complete type, as the unique_ptr needs it to delete
// the file.
ArchiveDevice::~ArchiveDevice() = default;

void ArchiveDevice::beginJob(const QString& title)
{
    // Written beside the target and renamed in by endJob(); file::FileError when refused.
    file_ = std::make_unique<file::OutputFile>(fileName_);
    out_.setDevice(file_.get());
    // Fixes the encoding of Qt types whatever Qt the program runs on; read() must set the same
    // version.
    out_.setVersion(QDataStream::Qt_6_4);
    out_ << kMagic << kVersion << title;
}

void ArchiveDevice::addOutline(const OutlineEntry& e)
{
    out_ << quint8(OutlineRecord) << qint32(e.level) << e.text << qint32(e.page);
}

void ArchiveDevice::addPage(Page&& page)
{
    // The item count precedes the items, which is how read() knows where the page ends.
    out_ << quint8(PageRecord) << qint32(page.number) << page.size << quint32(page.items.size());
    for (const DisplayItem& item : page.items)
        writeItem(out_, item);
}

void ArchiveDevice::endJob()
{
    out_ << quint8(EndRecord);
    // The stream holds only a plain pointer to the file, so it lets go before the commit.
    out_.setDevice(nullptr);
    file_->commit();
}

void ArchiveDevice::abortJob()
{
    // Detached first, or the stream would keep a pointer to a destroyed file. Without commit()
    // nothing is renamed onto the target.
    out_.setDevice(nullptr);
    file_.reset();
}

ArchiveDevice::Contents ArchiveDevice::read(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Não foi possível abrir o arquivo '%1'").arg(fileName), error::Kind::Io);
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0;
    Contents contents;
    in >> magic >> version >> contents.title;
    // Version 1 and 2 pass; 0 or 3 is refused, since a later layout cannot be guessed.
    if (magic != kMagic || version < 1 || version > kVersion)
        throw ReportError(QStringLiteral("Arquivo de relatório inválido"), error::Kind::Io);
    for (;;) {
        quint8 record = 0;
        in >> record;
        // Data that stops before the end mark fails here, so a cut file is reported and not
        // returned as a shorter report.
        if (in.status() != QDataStream::Ok)
            throw ReportError(QStringLiteral("Arquivo de relatório incompleto"), error::Kind::Io);
        if (record == EndRecord)
            break;
        if (record == OutlineRecord) {
            qint32 level = 0, page = 0;
            OutlineEntry e;
            in >> level >> e.text >> page;
            e.level = level;
            e.page = page;
            contents.outline.push_back(e);
        } else if (record == PageRecord) {
            Page p;
            qint32 number = 0;
            quint32 count = 0;
            in >> number >> p.size >> count;
            p.number = number;
            // The status test stops a damaged count from looping on after the stream has failed;
            // the next record read then throws.
            for (quint32 k = 0; k < count && in.status() == QDataStream::Ok; ++k)
                p.items.push_back(readItem(in, version));
            contents.pages.push_back(std::move(p));
        } else {
            throw ReportError(QStringLiteral("Arquivo de relatório inválido"), error::Kind::Io);
        }
    }
    return contents;
}

} // namespace report
