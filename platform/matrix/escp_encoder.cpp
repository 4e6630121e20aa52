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

QByteArray esc(char command)
{
    return QByteArray(1, ESC).append(command);
}

QByteArray formLength(int lines, int linesPerInch)
{
    if (lines <= maxFormLines)
        return esc('C').append(char(std::max(lines, 1)));
    const int inches = std::min(maxFormInches, (lines + linesPerInch - 1) / linesPerInch);
    return esc('C').append(char(0)).append(char(inches));
}

} // namespace

EscpEncoder::EscpEncoder(const PageSetup& setup) : setup_(setup) {}

QByteArray EscpEncoder::jobStart()
{
    QByteArray out = esc('@');
    out += setup_.codePage.selectCommand();
    out += esc(setup_.linesPerInch == 8 ? '0' : '2');
    out += formLength(setup_.lines, setup_.linesPerInch);
    // After the reset the printer is at 10 cpi, not condensed; say it anyway so the default
    // pitch never depends on the printer's panel settings.
    currentCpi_ = 0;
    out += switchPitch(setup_.defaultCpi());
    return out;
}

QByteArray EscpEncoder::page(const Page& page)
{
    QByteArray out;
    int physicalLine = 1;
    int lastLine = 0;
    for (const Item& item : page.itemsByPosition()) {
        if (item.line != lastLine) {
            const int target = item.line + setup_.topMarginLines;
            out.append('\r');
            out.append(QByteArray(target - physicalLine, '\n'));
            physicalLine = target;
            lastLine = item.line;
        }
        out += moveTo(item.startInches);
        out += switchPitch(charactersPerInch(item.pitch, setup_.defaultPitch));
        out += setup_.codePage.encode(item.text);
    }
    out.append("\r\f");
    return out;
}

QByteArray EscpEncoder::switchPitch(int cpi)
{
    if (cpi == currentCpi_)
        return {};
    const bool elite = cpi == 12 || cpi == 20;
    const bool condensed = cpi == 17 || cpi == 20;
    QByteArray out;
    if (currentCpi_ == 0 || elite != elite_)
        out += esc(elite ? 'M' : 'P');
    if (currentCpi_ == 0 || condensed != condensed_)
        out.append(condensed ? SI : DC2);
    currentCpi_ = cpi;
    elite_ = elite;
    condensed_ = condensed;
    return out;
}

QByteArray EscpEncoder::moveTo(double inches) const
{
    const int units = int(std::lround((inches + setup_.leftMarginInches) * 60.0));
    return esc('$').append(char(units & 0xff)).append(char((units >> 8) & 0xff));
}

} // namespace matrix
