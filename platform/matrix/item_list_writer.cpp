/*
 * Writes each item as one tab-separated record.
 */
#include "platform/matrix/item_list_writer.h"

namespace matrix {

namespace {

QString printable(QString text)
{
    // A tab or line break left in the text would split the record.
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char(' ');
    return text;
}

} // namespace

void ItemListWriter::begin(const PageSetup&)
{
    device_->write("page\tline\tcolumn\talign\tpitch\ttext\n");
}

void ItemListWriter::page(const Page& page)
{
    QString text;
    for (const Item& item : page.items()) {
        // The text goes in with the last arg() call, so a "%1" inside it is not taken for a
        // placeholder.
        text += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\n")
                    .arg(page.number())
                    .arg(item.line)
                    .arg(item.column)
                    .arg(item.alignment == Alignment::Left ? QStringLiteral("left") : QStringLiteral("right"),
                         pitchName(item.pitch), printable(item.text));
    }
    device_->write(text.toUtf8());
}

} // namespace matrix
