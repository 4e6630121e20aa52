/*
 * Lays a page's items out as rows of characters. render() sizes the rows, gridStart() turns each
 * item's alignment into a first column, and put() writes the text there, over anything placed
 * earlier.
 */
#include "platform/matrix/text_renderer.h"

#include <algorithm>

namespace matrix {

namespace {

int gridStart(const Item& item)
{
    if (item.alignment == Alignment::Left)
        return item.column;
    // A right-aligned "ABC" at column 10 starts at 10 - 3 + 1 = 8. Five characters at column 2
    // would start at -2, so they start at 1 and run past their column.
    return std::max<qsizetype>(1, item.column - item.text.size() + 1);
}

void put(QString& row, int column, const QString& text)
{
    const qsizetype start = column - 1;
    if (row.size() < start + text.size())
        row.resize(start + text.size(), QLatin1Char(' '));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A control character still takes one cell; a line feed kept here would split the row.
        row[start + i] = (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char(' ') : c;
    }
}

} // namespace

QStringList TextRenderer::render(const Page& page, const PageSetup& setup)
{
    // Sized by the larger count, so items below the form's length still have a row to index.
    QStringList rows(std::max(setup.lines, page.lastLine()));
    for (const Item* item : page.positionOrder())
        put(rows[item->line - 1], gridStart(*item), item->text);
    for (QString& row : rows) {
        qsizetype end = row.size();
        while (end > 0 && row.at(end - 1) == QLatin1Char(' '))
            --end;
        row.truncate(end);
    }
    return rows;
}

QString TextRenderer::pageHeader(int pageNumber)
{
    return QStringLiteral("--- página %1 ---").arg(pageNumber);
}

} // namespace matrix
