/*
 * Replays a printer stream byte by byte while tracking line, horizontal position and pitch.
 * Printable bytes collect in a run, and flush() turns the run into an item before a command moves
 * the position or changes the pitch; endPage() then stores the items as a page. Bytes are drawn
 * through byte(), so a command cut short throws instead of giving a partial job.
 */
#include "platform/matrix/escp_decoder.h"

#include <cmath>

namespace matrix {

namespace {

constexpr char ESC = 0x1b;

class Reader {
public:
    explicit Reader(const QByteArray& stream) : stream_(stream) {}

    DecodedJob run()
    {
        while (pos_ < stream_.size())
            step(byte());
        // Commands alone after the last form feed add no page.
        if (!page_.items.isEmpty() || !run_.isEmpty())
            endPage();
        job_.codePageSelected = assigned_ && table_ == 1;
        return job_;
    }

private:
    unsigned char byte()
    {
        if (pos_ >= stream_.size())
            throw EscpDecodeError("ESC/P stream ends inside a command");
        return static_cast<unsigned char>(stream_.at(pos_++));
    }

    void step(unsigned char b)
    {
        switch (b) {
        case ESC: command(byte()); break;
        case '\r': flush(); x_ = 0.0; break;
        // Flushed before line_ moves on, because the item takes its line number at flush time.
        case '\n': flush(); x_ = 0.0; ++line_; break;
        case '\f': endPage(); break;
        case 0x0f: setCondensed(true); break;
        case 0x12: setCondensed(false); break;
        case 0x00: break;
        default:
            if (b < 0x20)
                throw EscpDecodeError(QStringLiteral("unknown control code 0x%1 at byte %2")
                                          .arg(b, 2, 16, QLatin1Char('0')).arg(pos_ - 1));
            if (run_.isEmpty()) {
                // Start and pitch are kept from the first character, since x_ advances with each
                // one: three characters at 10 cpi move it by 0.3 inch.
                runStart_ = x_;
                runCpi_ = cpi();
            }
            run_.append(char(b));
            x_ += 1.0 / cpi();
        }
    }

    void command(unsigned char c)
    {
        switch (c) {
        // The pitch fields are set directly, so a reset does not count in pitchSwitches.
        case '@': flush(); ++job_.resets; base_ = 10; condensed_ = false; job_.linesPerInch = 6; break;
        case '0': job_.linesPerInch = 8; break;
        case '2': job_.linesPerInch = 6; break;
        case 'C': formLength(); break;
        case 'P': setBase(10); break;
        case 'M': setBase(12); break;
        case 'g': setBase(15); break;
        case 0x0f: setCondensed(true); break;
        case '$': {
            flush();
            const int low = byte();
            const int high = byte();
            // Units are 1/60 inch: low 44 and high 1 give 300, so 5 inches.
            x_ = (low + 256 * high) / 60.0;
            break;
        }
        case 't': table_ = byte(); break;
        case '(': extended(byte()); break;
        default:
            throw EscpDecodeError(QStringLiteral("unknown command ESC 0x%1 at byte %2")
                                      .arg(c, 2, 16, QLatin1Char('0')).arg(pos_ - 2));
        }
    }

    void formLength()
    {
        const int n = byte();
        if (n != 0) {
            job_.formLengthLines = n;
            return;
        }
        // A zero means the length follows in inches. It is converted at the spacing in force now:
        // 11 inches at 6 lines per inch make 66 lines, and a later spacing command does not change
        // that.
        job_.formLengthInches = byte();
        job_.formLengthLines = job_.formLengthInches * job_.linesPerInch;
    }

    void extended(unsigned char c)
    {
        // Read in its own statement, since C++ does not fix the order in which two byte() calls in
        // one expression run.
        const int low = byte();
        const int length = low + 256 * byte();
        QByteArray data;
        for (int i = 0; i < length; ++i)
            data.append(char(byte()));
        if (c != 't')
            throw EscpDecodeError(QStringLiteral("unknown command ESC ( %1").arg(QChar(c)));
        if (length != 3)
            throw EscpDecodeError("ESC ( t with a length other than 3");
        CodePage::Id id;
        // An assignment to another slot, or of an unlisted table, is skipped without an error.
        if (data.at(0) == 1 && CodePage::fromEscpTableNumber(data.at(1), &id)) {
            job_.codePage = id;
            assigned_ = true;
        }
    }

    int cpi() const
    {
        // Condensed has no effect at 15 cpi; it turns 12 into 20 and 10 into 17.
        if (base_ == 15 || !condensed_)
            return base_;
        return base_ == 12 ? 20 : 17;
    }

    void setBase(int base)
    {
        flush();
        base_ = base;
        ++job_.pitchSwitches;
    }

    void setCondensed(bool on)
    {
        flush();
        condensed_ = on;
        ++job_.pitchSwitches;
    }

    void flush()
    {
        if (run_.isEmpty())
            return;
        DecodedItem item;
        item.line = line_;
        item.inches = runStart_;
        item.cpi = runCpi_;
        item.text = CodePage(job_.codePage).decode(run_);
        page_.items.append(item);
        run_.clear();
    }

    void endPage()
    {
        flush();
        job_.pages.append(page_);
        page_ = {};
        line_ = 1;
        x_ = 0.0;
    }

    // Held by reference, so the stream must outlive the reader.
    const QByteArray& stream_;
    qsizetype pos_ = 0;
    DecodedJob job_;
    DecodedPage page_;
    QByteArray run_;
    double runStart_ = 0.0;
    int runCpi_ = 10;
    double x_ = 0.0;
    int line_ = 1;
    int base_ = 10;
    bool condensed_ = false;
    int table_ = 0;
    bool assigned_ = false;
};

} // namespace

int DecodedItem::column(int defaultCpi) const
{
    // Half an inch at 10 cpi gives 5, so column 6.
    return int(std::lround(inches * defaultCpi)) + 1;
}

DecodedJob EscpDecoder::decode(const QByteArray& stream)
{
    return Reader(stream).run();
}

} // namespace matrix
