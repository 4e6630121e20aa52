/*
 * Lists the text runs of each page as UTF-8 lines, one per run, and skips other display items.
 * Whichever of beginJob() and addPage() comes first writes the header, and headerWritten_ keeps a
 * later job from repeating it.
 */
#include "platform/report/text_list_writer.h"

#include <QIODevice>

namespace report {

namespace {
QString millimetres(double value) { return QString::number(value, 'f', 1); }

QString oneLine(QString text)
{
    // Each character is replaced singly, so a CR LF pair becomes two blanks.
    for (QChar& c : text)
        if (c == u'\t' || c == u'\r' || c == u'\n')
            c = u' ';
    return text;
}
} // namespace

void TextListWriter::writeHeader()
{
    output_->write("page\tband\telement\tfield\tleft\ttop\twidth\ttext\n");
    headerWritten_ = true;
}

void TextListWriter::beginJob(const QString&)
{
    if (!headerWritten_)
        writeHeader();
}

void TextListWriter::addPage(Page&& page)
{
    if (!headerWritten_)
        writeHeader();
    for (const DisplayItem& item : page.items) {
        const auto* t = std::get_if<TextRun>(&item);
        if (!t)
            continue;
        const QStringList columns = {QString::number(page.number), t->band, t->element, t->field,
                                     millimetres(t->box.left()), millimetres(t->box.top()),
                                     millimetres(t->box.width()), oneLine(t->text)};
        output_->write(columns.join(u'\t').toUtf8() + '\n');
    }
}

} // namespace report
