// ESC/P streams of jobs read back: pages, form, pitches, positions and the code page.
#include "platform/matrix/escp_decoder.h"
#include "platform/matrix/escp_writer.h"
#include "platform/matrix/job.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace matrix;

namespace {

// A six-inch form: 36 lines at 6 lines per inch. Most tests take this setup and change only the
// settings they are about, and the job-start test spells out its bytes, so a new value here
// changes what that test must expect.
PageSetup freightForm()
{
    PageSetup setup;
    setup.linesPerInch = 6;
    setup.defaultPitch = Pitch::Cpi17;
    setup.lines = 36;
    setup.columns = 140;
    return setup;
}

// Runs `fill` on a job of `setup` and returns the ESC/P stream it produced.
template <typename Fill>
QByteArray print(const PageSetup& setup, Fill fill)
{
    // The writer holds the buffer's address and the job holds the writer's, so they are declared
    // in this order and destroyed in reverse.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    EscpWriter writer(&buffer);
    Job job(setup, {&writer});
    fill(job);
    // The last page is never followed by a newPage(), so the job must be finished before the
    // buffer holds all of it.
    job.finish();
    // EXPECT and not ASSERT: a failing ASSERT returns without a value, which does not compile in a
    // function that returns the stream.
    EXPECT_FALSE(writer.failed());
    return buffer.data();
}

TEST(Escp, JobStartsWithResetCodePageSpacingFormLengthAndDefaultPitch)
{
    const QByteArray stream = print(freightForm(), [](Job&) {});
    // The literals are split after \x1b where a hex digit follows, because "\x1b2" or "\x1bC"
    // would be read as one longer escape. The explicit length of 21 is needed as the stream
    // contains zero bytes, where a plain C string would end.
    const QByteArray expected = QByteArray("\x1b@"                     // reset
                                           "\x1b(t\x03\x00\x01\x03\x00" // PC850 as table 1
                                           "\x1bt\x01"                  // select table 1
                                           "\x1b" "2"                   // 6 lpi
                                           "\x1b" "C" "\x24"            // 36 lines
                                           "\x1bP\x0f",                 // 10 cpi condensed = 17 cpi
                                           21);
    EXPECT_EQ(stream.toHex(' '), expected.toHex(' '));
}

TEST(Escp, FormSettingsDecodeBack)
{
    // formInches is 0 when the form length was sent in lines. Otherwise formLines is the inches
    // sent times the lines per inch: 150 lines at 8 lpi are 18.75 inches, sent as 19, which is 152
    // lines. At 6 lpi they would be 25 inches, cut to 22, which is 132 lines.
    struct Case { int lpi; int lines; int formLines; int formInches; };
    const Case cases[] = {
        {6, 36, 36, 0},
        {8, 48, 48, 0},
        {6, 127, 127, 0},
        {8, 150, 19 * 8, 19},  // more than 127 lines: whole inches, rounded up
        {6, 150, 22 * 6, 22},  // and never more than the printer's 22 inches
    };
    for (const Case& c : cases) {
        PageSetup setup = freightForm();
        setup.linesPerInch = c.lpi;
        setup.lines = c.lines;
        const DecodedJob job = EscpDecoder::decode(print(setup, [](Job&) {}));
        EXPECT_EQ(job.resets, 1);
        EXPECT_EQ(job.linesPerInch, c.lpi);
        EXPECT_EQ(job.formLengthLines, c.formLines) << c.lines;
        EXPECT_EQ(job.formLengthInches, c.formInches) << c.lines;
        EXPECT_TRUE(job.codePageSelected);
    }
}

TEST(Escp, ItemsComeBackOnTheirPagesLinesColumnsAndPitches)
{
    // startColumn: where the first character lands, in columns of the default 17 cpi; a
    // right-aligned text in another pitch starts between two columns.
    struct Placed { int page; int line; int column; const char* text; Alignment align; Pitch pitch; double startColumn; int cpi; };
    const Placed placed[] = {
        {1, 2, 120, "5102", Alignment::Left, Pitch::Default, 120, 17},
        {1, 3, 120, "001234", Alignment::Left, Pitch::Default, 120, 17},
        {1, 20, 119, "12,0", Alignment::Right, Pitch::Default, 116, 17},
        {1, 20, 11, "150,00", Alignment::Right, Pitch::Default, 6, 17},
        {1, 28, 71, "1500,00", Alignment::Right, Pitch::Cpi10, 71 - 7 * 1.7 + 1, 10},
        {1, 28, 1, "ADUBO", Alignment::Left, Pitch::Cpi17, 1, 17},
        {1, 28, 29, "12", Alignment::Left, Pitch::Cpi10, 29, 10},
        {2, 8, 97, "2024", Alignment::Left, Pitch::Cpi10, 97, 10},
        {2, 32, 16, "7,50", Alignment::Right, Pitch::Cpi20, 16 - 4 * 0.85 + 1, 20},
        {2, 32, 35, "80,00", Alignment::Right, Pitch::Cpi12, 35 - 5 * 17 / 12.0 + 1, 12},
    };
    // Positions travel in 1/60 inch: within half of that of the exact start.
    const double tolerance = 17 / 120.0;
    const QByteArray stream = print(freightForm(), [&](Job& job) {
        int page = 1;
        for (const Placed& p : placed) {
            if (p.page != page) {
                job.newPage();
                page = p.page;
            }
            // A failed ASSERT here leaves only the lambda. The job is still finished and the
            // checks below still run.
            ASSERT_EQ(job.place(p.line, p.column, QString::fromUtf8(p.text), p.align, p.pitch),
                      Job::Placement::Placed);
        }
    });
    const DecodedJob job = EscpDecoder::decode(stream);
    ASSERT_EQ(job.pages.size(), 2);
    QList<DecodedItem> decoded = job.pages[0].items + job.pages[1].items;
    // The lookup by text below would not notice an extra item, so the total is compared first.
    ASSERT_EQ(decoded.size(), std::size(placed));
    for (const Placed& p : placed) {
        const auto& items = job.pages[p.page - 1].items;
        const auto it = std::find_if(items.begin(), items.end(),
                                     [&](const DecodedItem& d) { return d.text == QString::fromUtf8(p.text); });
        ASSERT_NE(it, items.end()) << p.text;
        EXPECT_EQ(it->line, p.line) << p.text;
        // Positions are measured from column 1, so column 1 is 0 inches and column 120 is 119/17 =
        // 7 inches. Multiplying by 17 and adding 1 turns inches back into columns.
        EXPECT_NEAR(it->inches * 17 + 1, p.startColumn, tolerance) << p.text;
        EXPECT_EQ(it->cpi, p.cpi) << p.text;
    }
    // Items of a line come in paper order, whatever order they were placed in.
    const auto& line28 = job.pages[0].items.mid(4, 3);
    EXPECT_EQ(line28[0].text, "ADUBO");
    EXPECT_EQ(line28[1].text, "12");
    EXPECT_EQ(line28[2].text, "1500,00");
}

TEST(Escp, ItemsAtTheSameSpotKeepTheirPlacementOrder)
{
    const DecodedJob job = EscpDecoder::decode(print(freightForm(), [](Job& job) {
        // "b" goes before "a" so that an order by text would show up as a failure. "c" is placed
        // third but on an earlier line, so it has to come out first.
        job.place(5, 10, QStringLiteral("b"), Alignment::Left, Pitch::Default);
        job.place(5, 10, QStringLiteral("a"), Alignment::Left, Pitch::Default);
        job.place(3, 1, QStringLiteral("c"), Alignment::Left, Pitch::Default);
        job.place(5, 10, QStringLiteral("d"), Alignment::Left, Pitch::Default);
    }));
    ASSERT_EQ(job.pages.size(), 1);
    QStringList texts;
    for (const DecodedItem& item : job.pages[0].items)
        texts << item.text;
    EXPECT_EQ(texts, QStringList({"c", "b", "a", "d"}));
}

TEST(Escp, PitchIsSwitchedOnlyWhenItChanges)
{
    // Prints one "x" per pitch on a single line, five columns apart, so the order on paper is the
    // order of the list. Returns the pitch commands sent beyond those of the job start.
    const auto switches = [](std::initializer_list<Pitch> pitches) {
        const QByteArray stream = print(freightForm(), [&](Job& job) {
            int column = 1;
            for (Pitch pitch : pitches) {
                job.place(1, column, QStringLiteral("x"), Alignment::Left, pitch);
                column += 5;
            }
        });
        return EscpDecoder::decode(stream).pitchSwitches - 2;  // the job start sets ESC P and SI
    };
    // The job starts in condensed 10 cpi, which is 17 cpi, so Default and Cpi17 are the same state
    // of the printer.
    EXPECT_EQ(switches({Pitch::Default, Pitch::Cpi17, Pitch::Default}), 0);
    EXPECT_EQ(switches({Pitch::Cpi10, Pitch::Cpi10}), 1);                // DC2
    EXPECT_EQ(switches({Pitch::Cpi10, Pitch::Cpi17}), 2);                // DC2, SI
    // 12 cpi needs a new base pitch and the end of condensed mode. 20 cpi is 12 cpi condensed, so
    // there the condensed mode stays on and one command is enough.
    EXPECT_EQ(switches({Pitch::Cpi12}), 2);                              // ESC M, DC2
    EXPECT_EQ(switches({Pitch::Cpi20}), 1);                              // ESC M
}

TEST(Escp, MarginsShiftEveryPosition)
{
    PageSetup setup = freightForm();
    setup.leftMarginInches = 0.5;
    setup.topMarginLines = 2;
    const DecodedJob job = EscpDecoder::decode(print(setup, [](Job& job) {
        job.place(1, 1, QStringLiteral("a"), Alignment::Left, Pitch::Default);
        job.place(5, 18, QStringLiteral("b"), Alignment::Left, Pitch::Default);
    }));
    ASSERT_EQ(job.pages.size(), 1);
    EXPECT_EQ(job.pages[0].items[0].line, 3);
    // Exact comparison works because both positions are whole sixtieths of an inch: 30/60 for the
    // margin alone, and 90/60 for column 18, which lies 17 columns or one inch further right.
    EXPECT_DOUBLE_EQ(job.pages[0].items[0].inches, 0.5);
    EXPECT_EQ(job.pages[0].items[1].line, 7);
    EXPECT_DOUBLE_EQ(job.pages[0].items[1].inches, 1.5);
}

TEST(Escp, BrazilianLettersTravelInTheChosenCodePage)
{
    const QString portuguese = QStringLiteral("AÇÃO É Ê Í Ó Ô Õ Ú À Á Â Ü áàâãéêíóôõúüç º ª");
    // Both tables have ç at 0x87, so only the byte of ã tells them apart. `table` is the number
    // that the ESC ( t command carries for the code page.
    struct Case { CodePage::Id id; unsigned char aTilde; unsigned char cCedilla; char table; };
    const Case cases[] = {{CodePage::Pc850, 0xC6, 0x87, 3}, {CodePage::Pc860, 0x84, 0x87, 7}};
    for (const Case& c : cases) {
        PageSetup setup = freightForm();
        setup.codePage = CodePage(c.id);
        const QByteArray stream = print(setup, [&](Job& job) {
            job.place(1, 1, portuguese, Alignment::Left, Pitch::Default);
            job.place(2, 1, QStringLiteral("ã ç"), Alignment::Left, Pitch::Default);
        });
        // The length of 6 keeps the zero byte inside the literal, and the table number and the
        // closing zero are then appended as single characters.
        EXPECT_TRUE(stream.contains(QByteArray("\x1b(t\x03\x00\x01", 6) + char(c.table) + '\0'));
        EXPECT_TRUE(stream.contains(QByteArray(1, char(c.aTilde)) + ' ' + char(c.cCedilla)));
        const DecodedJob job = EscpDecoder::decode(stream);
        EXPECT_EQ(job.codePage, c.id);
        ASSERT_EQ(job.pages.size(), 1);
        EXPECT_EQ(job.pages[0].items[0].text, portuguese);
    }
}

TEST(Escp, EveryCharacterOfATableIsSentAsItsByte)
{
    for (const CodePage::Id id : {CodePage::Pc850, CodePage::Pc860}) {
        const CodePage table(id);
        // An int counter, because an unsigned char could never pass 0xFF and the loop would not
        // end. The control codes below 0x20 and 0x7F are left out: encode() replaces such
        // characters, so they do not come back as themselves.
        for (int b = 0x20; b <= 0xFF; ++b) {
            if (b == 0x7F)
                continue;
            const QByteArray byte(1, char(b));
            EXPECT_EQ(table.encode(table.decode(byte)), byte) << table.name().toStdString() << " " << b;
        }
    }
}

TEST(Escp, CharactersATableLacksBecomeTheirLetterOrAQuestionMark)
{
    struct Case { CodePage::Id id; char16_t character; char sent; };
    // A character in the table is sent as its own byte, as ÿ is in PC850. One that is missing
    // falls back to its base letter (Ä to A), and to a question mark when it has none. Tab and
    // 0x7F become spaces, while 0x85 and a lone surrogate become question marks.
    const Case cases[] = {
        {CodePage::Pc860, u'Ä', 'A'},  {CodePage::Pc860, u'ÿ', 'y'},    {CodePage::Pc860, u'×', '?'},
        {CodePage::Pc850, u'ÿ', '\x98'}, {CodePage::Pc850, u'Ω', '?'},   {CodePage::Pc860, u'Ω', '\xEA'},
        {CodePage::Pc850, u'─', '\xC4'}, {CodePage::Pc850, 0x85, '?'},    {CodePage::Pc850, u'\t', ' '},
        {CodePage::Pc850, 0x7F, ' '},   {CodePage::Pc860, u'ŝ', 's'},    {CodePage::Pc850, 0xD800, '?'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CodePage(c.id).encode(QString(QChar(c.character))), QByteArray(1, c.sent))
            << CodePage(c.id).name().toStdString() << " U+" << std::hex << int(c.character);
}

TEST(Escp, TextThatCannotBePrintedAsIsIsMadeSafe)
{
    const CodePage pc850;
    EXPECT_EQ(pc850.encode(QStringLiteral("€ ŝ ñ")), QByteArray("? s \xa4"));
    // A line break or an escape inside a text would become a printer command.
    const DecodedJob job = EscpDecoder::decode(print(freightForm(), [](Job& job) {
        // Each control character becomes exactly one space, so the text keeps its seven characters
        // and its width on the line.
        job.place(28, 6, QStringLiteral("a\r\nb\x1b@\f"), Alignment::Left, Pitch::Default);
    }));
    ASSERT_EQ(job.pages.size(), 1);
    // A form feed let through would have split the text over two pages, and an ESC @ let through
    // would have counted as a second reset.
    ASSERT_EQ(job.pages[0].items.size(), 1);
    EXPECT_EQ(job.pages[0].items[0].text, "a  b @ ");
    EXPECT_EQ(job.resets, 1);
}

TEST(Escp, DecoderRejectsWhatItDoesNotKnow)
{
    // Three kinds of bad input: an unknown command, an ESC $ with one of its two position bytes
    // missing, and a control code in the middle of text.
    EXPECT_THROW(EscpDecoder::decode(QByteArray("\x1bZ", 2)), EscpDecodeError);
    EXPECT_THROW(EscpDecoder::decode(QByteArray("\x1b$\x10", 3)), EscpDecodeError);
    EXPECT_THROW(EscpDecoder::decode(QByteArray("ab\x07", 3)), EscpDecodeError);
    // Text after the last form feed is one more page.
    EXPECT_EQ(EscpDecoder::decode(QByteArray("a\fb")).pages.size(), 2);
}

} // namespace
