#include "platform/matrix/escp_encoder.h"

#include <algorithm>
#include <cmath>

namespace matrix {

namespace {

constexpr char ESC = 0x1b;
constexpr char SI = 0x0f;
constexpr char DC2 = 0x12;
constexpr int maxFormLines = 127;
constexpr int maxFormInches = 22;

char* esc(char command, char* bytes)
{
    *bytes++ = ESC;
    *bytes++ = command;
    return bytes;
}

void formLength(int lines, int linesPerInch, QByteArray& out)
{
    out.append(ESC).append('C');
    if (lines <= maxFormLines) {
        out.append(char(std::max(lines, 1)));
        return;
    }
    const int inches = std::min(maxFormInches, (lines + linesPerInch - 1) / linesPerInch);
    out.append(char(0)).append(char(inches));
}

// The most a page can take: per item a CR, ESC $ nL nH, a pitch switch (ESC P or M and SI or
// DC2) and one byte per character; the line feeds down to the last line; CR FF.
constexpr qsizetype maxCommandBytesPerItem = 1 + 4 + 3;

qsizetype maxPageSize(const std::vector<const Item*>& order, int topMarginLines)
{
    qsizetype size = 2;
    if (!order.empty())
        size += std::max(0, order.back()->line + topMarginLines);
    for (const Item* item : order)
        size += item->text.size() + maxCommandBytesPerItem;
    return size;
}

} // namespace

EscpEncoder::EscpEncoder(const PageSetup& setup) : setup_(setup) {}

QByteArray EscpEncoder::jobStart()
{
    QByteArray out;
    out.append(ESC).append('@');
    out += setup_.codePage.selectCommand();
    out.append(ESC).append(setup_.linesPerInch == 8 ? '0' : '2');
    formLength(setup_.lines, setup_.linesPerInch, out);
    // After the reset the printer is at 10 cpi, not condensed; say it anyway so the default
    // pitch never depends on the printer's panel settings.
    currentCpi_ = 0;
    char pitch[maxCommandBytesPerItem];
    out.append(pitch, switchPitch(setup_.defaultCpi(), pitch) - pitch);
    return out;
}

QByteArray EscpEncoder::page(const Page& page)
{
    QByteArray out;
    this->page(page, out);
    return out;
}

void EscpEncoder::page(const Page& page, QByteArray& out)
{
    page.positionOrder(order_);
    const qsizetype start = out.size();
    out.resize(start + maxPageSize(order_, setup_.topMarginLines));
    char* bytes = out.data() + start;
    int physicalLine = 1;
    int lastLine = 0;
    for (const Item* item : order_) {
        if (item->line != lastLine) {
            const int target = item->line + setup_.topMarginLines;
            *bytes++ = '\r';
            if (target > physicalLine)
                bytes = std::fill_n(bytes, target - physicalLine, '\n');
            physicalLine = target;
            lastLine = item->line;
        }
        bytes = moveTo(item->startInches, bytes);
        bytes = switchPitch(charactersPerInch(item->pitch, setup_.defaultPitch), bytes);
        bytes = setup_.codePage.encode(item->text, bytes);
    }
    *bytes++ = '\r';
    *bytes++ = '\f';
    out.resize(bytes - out.constData());
}

char* EscpEncoder::switchPitch(int cpi, char* bytes)
{
    if (cpi == currentCpi_)
        return bytes;
    const bool elite = cpi == 12 || cpi == 20;
    const bool condensed = cpi == 17 || cpi == 20;
    if (currentCpi_ == 0 || elite != elite_)
        bytes = esc(elite ? 'M' : 'P', bytes);
    if (currentCpi_ == 0 || condensed != condensed_)
        *bytes++ = condensed ? SI : DC2;
    currentCpi_ = cpi;
    elite_ = elite;
    condensed_ = condensed;
    return bytes;
}

char* EscpEncoder::moveTo(double inches, char* bytes) const
{
    const int units = int(std::lround((inches + setup_.leftMarginInches) * 60.0));
    bytes = esc('$', bytes);
    *bytes++ = char(units & 0xff);
    *bytes++ = char((units >> 8) & 0xff);
    return bytes;
}

} // namespace matrix
