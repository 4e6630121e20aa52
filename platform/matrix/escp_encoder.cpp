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

void esc(char command, QByteArray& out)
{
    out.append(ESC).append(command);
}

void formLength(int lines, int linesPerInch, QByteArray& out)
{
    esc('C', out);
    if (lines <= maxFormLines) {
        out.append(char(std::max(lines, 1)));
        return;
    }
    const int inches = std::min(maxFormInches, (lines + linesPerInch - 1) / linesPerInch);
    out.append(char(0)).append(char(inches));
}

// A page's commands and text take a few bytes per character placed; reserving that once keeps
// the buffer from growing step by step.
qsizetype expectedPageSize(const Page& page)
{
    qsizetype size = 16;
    for (const Item& item : page.items())
        size += item.text.size() + 16;
    return size;
}

} // namespace

EscpEncoder::EscpEncoder(const PageSetup& setup) : setup_(setup) {}

QByteArray EscpEncoder::jobStart()
{
    QByteArray out;
    esc('@', out);
    out += setup_.codePage.selectCommand();
    esc(setup_.linesPerInch == 8 ? '0' : '2', out);
    formLength(setup_.lines, setup_.linesPerInch, out);
    // After the reset the printer is at 10 cpi, not condensed; say it anyway so the default
    // pitch never depends on the printer's panel settings.
    currentCpi_ = 0;
    switchPitch(setup_.defaultCpi(), out);
    return out;
}

QByteArray EscpEncoder::page(const Page& page)
{
    QByteArray out;
    out.reserve(expectedPageSize(page));
    int physicalLine = 1;
    int lastLine = 0;
    for (const Item* item : page.positionOrder()) {
        if (item->line != lastLine) {
            const int target = item->line + setup_.topMarginLines;
            out.append('\r');
            if (target > physicalLine)
                out.append(target - physicalLine, '\n');
            physicalLine = target;
            lastLine = item->line;
        }
        moveTo(item->startInches, out);
        switchPitch(charactersPerInch(item->pitch, setup_.defaultPitch), out);
        setup_.codePage.encode(item->text, out);
    }
    out.append("\r\f");
    return out;
}

void EscpEncoder::switchPitch(int cpi, QByteArray& out)
{
    if (cpi == currentCpi_)
        return;
    const bool elite = cpi == 12 || cpi == 20;
    const bool condensed = cpi == 17 || cpi == 20;
    if (currentCpi_ == 0 || elite != elite_)
        esc(elite ? 'M' : 'P', out);
    if (currentCpi_ == 0 || condensed != condensed_)
        out.append(condensed ? SI : DC2);
    currentCpi_ = cpi;
    elite_ = elite;
    condensed_ = condensed;
}

void EscpEncoder::moveTo(double inches, QByteArray& out) const
{
    const int units = int(std::lround((inches + setup_.leftMarginInches) * 60.0));
    esc('$', out);
    out.append(char(units & 0xff)).append(char((units >> 8) & 0xff));
}

} // namespace matrix
