/*
 * Converts UTF-16 text to single printer bytes and back, using a table for the upper 128 codes and
 * ASCII for the lower ones. Encoding takes characters below U+0100 from a ready-made array and
 * searches the table for the others; decoding indexes the table directly. Since one UTF-16 unit
 * gives exactly one byte, a caller can size its buffer before encoding.
 */
#include "platform/matrix/code_page.h"

#include <array>

namespace matrix {

namespace {

using Table = std::array<char16_t, 128>;

// Bytes 0x80..0xFF of each table, as Unicode.
constexpr Table pc850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

constexpr Table pc860 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E3, 0x00E0, 0x00C1, 0x00E7,
    0x00EA, 0x00CA, 0x00E8, 0x00CD, 0x00D4, 0x00EC, 0x00C3, 0x00C2,
    0x00C9, 0x00C0, 0x00C8, 0x00F4, 0x00F5, 0x00F2, 0x00DA, 0x00F9,
    0x00CC, 0x00D5, 0x00DC, 0x00A2, 0x00A3, 0x00D9, 0x20A7, 0x00D3,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00D2, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

const Table& tableOf(CodePage::Id id)
{
    return id == CodePage::Pc860 ? pc860 : pc850;
}

int byteOf(const Table& table, char16_t c)
{
    // The index gives the byte: U+00E9 is at index 2 in both tables, hence 0x82.
    for (int i = 0; i < 128; ++i)
        if (table[i] == c)
            return 0x80 + i;
    return -1;
}

// Control characters would be taken as printer commands: they print as blanks.
char printableAscii(char16_t c)
{
    return (c < 0x20 || c == 0x7F) ? ' ' : char(c);
}

char encodeChar(const Table& table, char16_t c)
{
    if (c < 0x80)
        return printableAscii(c);
    if (const int b = byteOf(table, c); b >= 0)
        return char(b);
    // Canonical decomposition puts the base letter first: U+0101, which is in neither table,
    // becomes the letter a plus a combining mark and is sent as a.
    const QString base = QString(QChar(c)).normalized(QString::NormalizationForm_D);
    if (!base.isEmpty() && base.at(0).unicode() < 0x80 && base.at(0).unicode() >= 0x20)
        return char(base.at(0).unicode());
    // Also reached by a lone surrogate half, so a character outside the basic plane prints as two
    // question marks.
    return '?';
}

// Every character up to U+00FF, the letters Brazilian text uses among them, as one look-up: the
// same answers encodeChar gives, worked out once per table.
using Latin1Bytes = std::array<char, 0x100>;

Latin1Bytes latin1BytesOf(const Table& table)
{
    Latin1Bytes bytes{};
    for (char16_t c = 0; c < 0x100; ++c)
        bytes[c] = encodeChar(table, c);
    return bytes;
}

const Latin1Bytes& latin1BytesOf(CodePage::Id id)
{
    // Both arrays are built on the first call, whichever table is asked for; C++ makes this
    // initialization thread-safe.
    static const Latin1Bytes pc850Bytes = latin1BytesOf(pc850);
    static const Latin1Bytes pc860Bytes = latin1BytesOf(pc860);
    return id == CodePage::Pc860 ? pc860Bytes : pc850Bytes;
}

} // namespace

QString CodePage::name() const
{
    return id_ == Pc860 ? QStringLiteral("PC860") : QStringLiteral("PC850");
}

QByteArray CodePage::encode(const QString& text) const
{
    QByteArray out;
    encode(text, out);
    return out;
}

void CodePage::encode(const QString& text, QByteArray& out) const
{
    const qsizetype start = out.size();
    // This is the exact final size, as no character expands or disappears. The data pointer is
    // taken afterwards because resizing may move the buffer.
    out.resize(start + text.size());
    encode(text, out.data() + start);
}

// The caller must provide text.size() writable bytes; no terminator is added.
char* CodePage::encode(QStringView text, char* bytes) const
{
    const Table& table = tableOf(id_);
    const Latin1Bytes& latin1 = latin1BytesOf(id_);
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *bytes++ = u < 0x100 ? latin1[u] : encodeChar(table, u);
    }
    return bytes;
}

QString CodePage::decode(const QByteArray& bytes) const
{
    const Table& table = tableOf(id_);
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // Where char is signed, byte 0x82 would be negative and, without the cast, would pass for
        // ASCII below.
        const auto u = static_cast<unsigned char>(b);
        out.append(u < 0x80 ? QChar(u) : QChar(table[u - 0x80]));
    }
    return out;
}

int CodePage::escpTableNumber() const
{
    return id_ == Pc860 ? 7 : 3;
}

// Inverse of escpTableNumber(), so the two must change together. On false, *id is left as it was.
bool CodePage::fromEscpTableNumber(int number, Id* id)
{
    if (number == 3)
        *id = Pc850;
    else if (number == 7)
        *id = Pc860;
    else
        return false;
    return true;
}

QByteArray CodePage::selectCommand() const
{
    QByteArray cmd("\x1b(t", 3);
    // The 3 and 0 are the data length, low byte first; the data is slot 1, the table number and a
    // zero. The zeros go in as single characters, because a C string would end at them.
    cmd.append(char(3)).append(char(0)).append(char(1)).append(char(escpTableNumber())).append(char(0));
    cmd.append("\x1bt", 2).append(char(1));
    return cmd;
}

} // namespace matrix
