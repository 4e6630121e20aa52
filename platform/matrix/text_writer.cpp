/*
 * Turns each finished page into one UTF-8 write of header and rows, using the setup that begin()
 * stored, so begin() must come first.
 */
#include "platform/matrix/text_writer.h"

#include "platform/matrix/text_renderer.h"

namespace matrix {

void TextWriter::page(const Page& page)
{
    QString text = TextRenderer::pageHeader(page.number()) + QLatin1Char('\n');
    for (const QString& row : TextRenderer::render(page, setup_))
        text += row + QLatin1Char('\n');
    device_->write(text.toUtf8());
}

} // namespace matrix
