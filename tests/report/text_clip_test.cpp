// A text stays inside its box: a fixed-width text that does not wrap or grow is cut at the box's
// sides on every device, while the page's display list keeps the whole text.
#include "report_fixture.h"

#include "platform/report/data_field.h"
#include "platform/report/label.h"
#include "platform/report/memo.h"
#include "platform/report/page_renderer.h"
#include "platform/report/pdf_device.h"
#include "platform/report/text_measure.h"
#include "tests/support/temp_dir.h"

#include <QImage>
#include <QPainter>
#include <QProcess>

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// The first and last words serve as markers: the PDF test looks for PICANHA to see that the start
// is there and for FINALTEXTO to see that the end is not.
const QString kLongo = QStringLiteral("PICANHA BOVINA RESFRIADA EMBALADA A VACUO PECA INTEIRA FINALTEXTO");

// A report with a single row and a single column, TEXTO, to which each test adds its own elements.
// `rows` comes first because the report is given its address and must not outlive it.
struct OneRow {
    MemoryPipeline rows{{QStringLiteral("TEXTO")}, {{kLongo}}};
    Report report{QStringLiteral("ppClip")};
    OneRow()
    {
        report.setPipeline(&rows);
        report.detail().setHeight(5);
    }
};

// Returns the first text run made by the named element, or null when there is none. The pointer
// leads into `page.items`, so it is valid only while the page lives and its items are unchanged.
const TextRun* runOf(const Page& page, const QString& element)
{
    for (const DisplayItem& item : page.items)
        if (const auto* t = std::get_if<TextRun>(&item); t && t->element == element)
            return t;
    return nullptr;
}

// Prints the same long text through four elements and reads the clip flag from the display list,
// without drawing. That is why the elements may overlap on the page.
TEST(TextClipTest, FixedWidthTextsAreCutUnlessTheyWrapGrowOrSizeThemselves)
{
    OneRow r;
    Band& band = r.report.detail();
    band.setCanGrow(true);
    band.add<DataField>(QStringLiteral("fixo"), QStringLiteral("TEXTO"))->setGeometry(0, 0, 30);
    band.add<Label>(QStringLiteral("rotulo"), kLongo)->setGeometry(0, 0, 30);
    // Width 0 makes this the label that sizes itself, so it has no fixed side to be cut at.
    band.add<Label>(QStringLiteral("livre"), kLongo)->setGeometry(0, 0, 0);
    auto* quebra = band.add<Memo>(QStringLiteral("quebra"));
    quebra->setField(QStringLiteral("TEXTO"));
    quebra->setGeometry(100, 0, 30, 4);
    quebra->setWordWrap(true);
    quebra->setStretch(true);
    // Kept in a variable because the pointers from `runOf` lead into these pages.
    const std::vector<Page> pages = run(r.report);
    ASSERT_EQ(pages.size(), 1u);
    const struct {
        const char* element;
        bool clip;
    } cases[] = {{"fixo", true}, {"rotulo", true}, {"livre", false}, {"quebra", false}};
    for (const auto& c : cases) {
        const TextRun* t = runOf(pages.front(), QString::fromLatin1(c.element));
        // Stops the test here, since the next line dereferences the pointer.
        ASSERT_TRUE(t) << c.element;
        EXPECT_EQ(t->clip, c.clip) << c.element;
    }
    EXPECT_EQ(runOf(pages.front(), "fixo")->text, kLongo) << "the display list keeps the whole text";
}

// The columns of `image` that hold ink, as a range [first, last]; {-1, -1} when blank.
std::pair<int, int> inkColumns(const QImage& image)
{
    // Columns are visited left to right and each is left at its first dark pixel, so `first` is
    // set once and `last` ends at the rightmost column with ink. Pixels of grey 160 or lighter,
    // such as faint smoothed edges, do not count.
    int first = -1, last = -1;
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (qGray(image.pixel(x, y)) < 160) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}

// The rows of `image` that hold ink, as a range [first, last].
std::pair<int, int> inkRows(const QImage& image)
{
    // A blank image gives {-1, -1} here too. That would pass an upper limit unnoticed, so the
    // caller first asserts that something was drawn.
    int first = -1, last = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

// Draws one text run into a white image and measures where the ink lies. At 10 dots per millimetre
// the box from 60 to 100 mm covers columns 600 to 1000 of the 2000.
TEST(TextClipTest, DrawingLeavesOutWhatRunsPastTheBoxOnEitherSide)
{
    constexpr double k = 10; // dots per millimetre
    const struct {
        Qt::Alignment alignment;
        bool clip;
        double height;
    } cases[] = {{Qt::AlignLeft, true, 5},  {Qt::AlignRight, true, 5}, {Qt::AlignHCenter, true, 5},
                 {Qt::AlignLeft, false, 5}, {Qt::AlignLeft, true, 2}};
    // The last case has a box only 2 mm high, which puts the lower limit at row (5 + 2) * 10 + 3 =
    // 73.
    for (const auto& c : cases) {
        // Gives each case its own number in a failure message: left, clipped, 5 mm high is 100 +
        // 10 + 5 = 115, and the same without the clip is 105.
        SCOPED_TRACE(int(c.alignment) * 100 + c.clip * 10 + c.height);
        Page page;
        page.size = QSizeF(200, 20);
        TextRun run;
        run.box = QRectF(60, 5, 40, c.height);
        run.text = kLongo;
        run.font.family = QStringLiteral("Arial");
        run.font.size = 10;
        run.alignment = c.alignment;
        run.clip = c.clip;
        page.items.push_back(run);
        QImage image(2000, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            // The painter gets its own scope so that it has finished with the image before the
            // pixels are read.
            QPainter painter(&image);
            PageRenderer::render(painter, page, k);
        }
        const auto [first, last] = inkColumns(image);
        ASSERT_GE(first, 0) << "something is drawn";
        if (c.clip)
            EXPECT_LE(inkRows(image).second, (5 + c.height) * k + 3) << "nothing below the box";
        if (c.clip) {
            // Three dots, 0.3 mm, are allowed for smoothed edges.
            EXPECT_GE(first, 60 * k - 3);
            EXPECT_LE(last, 100 * k + 3);
        } else {
            // The text must pass column 1050, well beyond the tolerance above, so a slight overrun
            // cannot be taken for an uncut text.
            EXPECT_GT(last, 100 * k + 50) << "without the cut the text runs on";
        }
    }
}

TEST(TextClipTest, ThePdfHoldsOnlyWhatShowsAndShortTextsWhole)
{
    OneRow r;
    r.report.detail().add<DataField>(QStringLiteral("fixo"), QStringLiteral("TEXTO"))->setGeometry(0, 0, 30);
    r.report.detail().add<Label>(QStringLiteral("curto"), QStringLiteral("Quantidade"))->setGeometry(60, 0, 30);
    testsupport::TempDir dir;
    {
        // The device is destroyed at the end of this scope, before pdftotext opens the file.
        PdfDevice pdf(dir.file("clip.pdf"));
        r.report.printTo(pdf);
    }
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {dir.file("clip.pdf"), QStringLiteral("-")});
    // A machine without the tool skips the test; a tool that starts but does not end within 30
    // seconds fails it.
    if (!pdftotext.waitForStarted())
        GTEST_SKIP() << "pdftotext is not installed";
    ASSERT_TRUE(pdftotext.waitForFinished(30000));
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    EXPECT_TRUE(text.contains("PICANHA")) << text.toStdString();
    EXPECT_FALSE(text.contains("FINALTEXTO")) << text.toStdString();
    EXPECT_TRUE(text.contains("Quantidade")) << text.toStdString();
}

} // namespace

// Drawing skips measuring a left-aligned text only when its length alone shows it fits: that
// must never vouch for a text wider than the room, whatever the font and characters.
TEST(TextClipTest, ATextSaidToFitWithoutMeasuringDoesFit)
{
    const Font fonts[] = {{"Arial", 8}, {"Arial", 14, true}, {"Courier New", 10}, {"Times New Roman", 9, false, true}};
    const QString texts[] = {"WWWWWWWWWW", "mmmmmmmmmm", "ÆÆ@@%%", "Produto 12345", "Ação Ñ ©", "iiiiiiiiiiiiiiii", "a-b_c|d"};
    for (const Font& font : fonts)
        for (const QString& text : texts) {
            // The measured width is the reference that the quick answer is compared with.
            const double width = TextMeasure::width(font, text);
            bool saidToFit = false;
            // Tries rooms from half the width to just under six times it in steps of a twentieth.
            // A text 20 mm wide is tried from 10 mm up to nearly 120 mm, on both sides of its true
            // width.
            for (double room = width * 0.5; room < width * 6; room += width * 0.05) {
                const bool fits = TextMeasure::surelyFits(font, text, room);
                saidToFit = saidToFit || fits;
                // Only a wrong yes fails. A no is accepted for any room, as it merely means that
                // the text has to be measured.
                EXPECT_TRUE(!fits || width <= room) << text.toStdString() << " in " << room << " mm";
            }
            // Without this check a `surelyFits` that always said no would pass the loop.
            EXPECT_TRUE(saidToFit) << text.toStdString() << ": a short text in a wide box needs no measuring";
        }
    // Beyond Latin-1 the length says nothing: a fallback font may draw them.
    EXPECT_FALSE(TextMeasure::surelyFits({"Arial", 8}, QStringLiteral("漢字"), 100));
    // One character outside the range is enough to refuse a text that is otherwise plain.
    EXPECT_FALSE(TextMeasure::surelyFits({"Arial", 8}, QStringLiteral("ok \U0001F600"), 100));
    // A tab lies within Latin-1 but is refused as well, being a control character.
    EXPECT_FALSE(TextMeasure::surelyFits({"Arial", 8}, QStringLiteral("tab\tbed"), 100));
    // These are Latin letters, but their codes lie above U+00FF, unlike Æ and Ñ in the list above.
    EXPECT_FALSE(TextMeasure::surelyFits({"Arial", 8}, QStringLiteral("ŒǄ"), 100));
}
