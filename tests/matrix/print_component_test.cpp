// The print component as the freight bill code drives it: refusals, alignment, pitches, pages
// streamed to the output, file output and the preview window.
#include "platform/matrix/escp_decoder.h"
#include "platform/matrix/page_collector.h"
#include "platform/matrix/preview_window.h"
#include "platform/matrix/print_component.h"
#include "platform/ui/abort.h"
#include "platform/ui/dialog_script.h"
#include "platform/ui/progress.h"
#include "platform/ui/screenshot.h"
#include "tests/support/temp_dir.h"

#include <QBuffer>
#include <QFile>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace matrix;

namespace {

// A component set up like the freight bill forms (6 lpi, 17 cpi, 36 x 140) that prints into a
// buffer, with a collector watching the pages.
class PrintComponentTest : public ::testing::Test {
protected:
    // Runs before each test on new members, so no test sees the output or messages of another. The
    // buffer is opened here, before the component gets it, and the page settings are made before
    // any job is opened.
    void SetUp() override
    {
        out.open(QIODevice::WriteOnly);
        rd.setOutputDevice(&out);
        rd.addObserver(&pages);
        rd.setTamanhoQteLPP(Seis);
        rd.setFonteTamanhoPadrao(S17cpp);
        rd.setTamanhoQteLinhas(36);
        rd.setTamanhoQteColunas(140);
    }

    // For tests whose last job placed one item on one page. The collector starts over with every
    // job, so this can be called after each job of a loop, but the reference must not be kept
    // beyond the next Abrir.
    const Item& onlyItem() const
    {
        EXPECT_EQ(pages.pages().size(), 1u);
        EXPECT_EQ(pages.pages().front().items().size(), 1u);
        return pages.pages().front().items().front();
    }

    // The order of the members matters: rd is destroyed first, while the collector and the buffer
    // it points to, and the script that answers its dialogs, still exist.
    ui::DialogScript script;
    QBuffer out;
    PageCollector pages;
    PrintComponent rd;
};

TEST_F(PrintComponentTest, ItemsOutsideThePageAreRefusedWithAMessageAndTheJobGoesOn)
{
    struct Case { bool right; int line; int column; const char* message; };
    // The line limit is the fixed 999 and not the 36 lines of the form, while the column limit
    // follows the 140 columns set in SetUp. ImpF and ImpD share both checks.
    const Case cases[] = {
        {false, 0, 10, "Linha 0 fora da página (1 a 999)"},
        {false, 1000, 10, "Linha 1000 fora da página (1 a 999)"},
        {true, -3, 10, "Linha -3 fora da página"},
        {false, 5, 0, "Coluna 0 fora da linha (1 a 140)"},
        {false, 5, 141, "Coluna 141 fora da linha (1 a 140)"},
        {true, 5, 141, "Coluna 141 fora da linha (1 a 140)"},
    };
    rd.Abrir();
    for (const Case& c : cases) {
        // Forgets the previous case's message, so that exactly one message has to come from this
        // call.
        script.clear();
        if (c.right)
            rd.ImpD(c.line, c.column, QStringLiteral("fora"));
        else
            rd.ImpF(c.line, c.column, QStringLiteral("fora"));
        ASSERT_EQ(script.messageTexts().size(), 1) << c.message;
        EXPECT_TRUE(script.messageTexts().front().contains(QString::fromUtf8(c.message))) << c.message;
        EXPECT_EQ(script.messages().front().kind, ui::MessageKind::Warning);
    }
    script.clear();
    // The last line and column allowed are accepted, and so is a single character right-aligned at
    // column 1, which also starts there.
    rd.ImpF(999, 140, QStringLiteral("limite"));
    rd.ImpD(1, 1, QStringLiteral("x"));
    rd.Fechar();

    EXPECT_TRUE(script.messageTexts().isEmpty());
    ASSERT_EQ(pages.pages().size(), 1u);
    const auto& items = pages.pages().front().items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].text, "limite");
    EXPECT_EQ(items[1].text, "x");
}

TEST_F(PrintComponentTest, OperationsWithoutAnOpenJobAreRefused)
{
    rd.ImpF(1, 1, QStringLiteral("a"));
    rd.ImpD(1, 10, QStringLiteral("b"));
    rd.Novapagina();
    rd.Fechar();
    const QStringList texts = script.messageTexts();
    ASSERT_EQ(texts.size(), 4);
    // Each refused call gives one message that begins with the name of the operation, in the order
    // of the calls.
    const char* operations[] = {"ImpF", "ImpD", "Novapagina", "Fechar"};
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(texts[i].startsWith(QStringLiteral("Não há impressão aberta: %1").arg(operations[i]))) << texts[i].toStdString();
    // A refused call must not start a job by itself: no bytes are written, not even the printer
    // reset, and the observers hear of no job.
    EXPECT_TRUE(out.data().isEmpty());
    EXPECT_FALSE(pages.began());

    // A second Abrir keeps the open job; after Fechar a new job can be opened.
    rd.Abrir();
    rd.ImpF(1, 1, QStringLiteral("a"));
    rd.Abrir();
    // The fifth message comes from the second Abrir. The count is still five at the end, so
    // opening a job after Fechar is accepted without a message.
    EXPECT_EQ(script.messageTexts().size(), 5);
    rd.Fechar();
    EXPECT_EQ(pages.pages().size(), 1u);
    rd.Abrir();
    EXPECT_TRUE(rd.isOpen());
    rd.Fechar();
    EXPECT_EQ(script.messageTexts().size(), 5);
}

TEST_F(PrintComponentTest, RightAlignedItemsEndAtTheirColumnAndNeverStartBeforeColumnOne)
{
    struct Case { int column; const char* text; Fonte fonte; double startInches; };
    // The right edge of the text is at column/17 inches, and its width in its own pitch is taken
    // from that. "12,0" ending at 119 starts at 115/17. "1234,50" in 10 cpi is 0.7 inch wide, so
    // it starts at 130/17 - 0.7. The four letters of "abcd" need 0.4 inch but column 3 ends at
    // 0.18, so the start is held at 0.
    const Case cases[] = {
        {119, "12,0", {}, 115 / 17.0},                 // ends at 119 in the default 17 cpi
        {132, "1234,50", Comp17, 125 / 17.0},
        {67, "7,50", Comp17, 63 / 17.0},
        {130, "1234,50", Comp10, 130 / 17.0 - 0.7},     // ends at column 130 in 10 cpi
        {5, "muito mais longo", {}, 0.0},               // would start before column 1
        {3, "abcd", Comp10, 0.0},
    };
    for (const Case& c : cases) {
        rd.Abrir();
        rd.ImpD(10, c.column, QString::fromUtf8(c.text), c.fonte);
        rd.Fechar();
        const Item& item = onlyItem();
        EXPECT_NEAR(item.startInches, c.startInches, 1e-9) << c.text;
        // The item keeps the column that was asked for, even when its start was moved to the left
        // edge.
        EXPECT_EQ(item.column, c.column);
        EXPECT_EQ(item.alignment, Alignment::Right);
    }
    // Text too long for its column is moved without a message; only a column outside the line is
    // refused.
    EXPECT_TRUE(script.messageTexts().isEmpty());
}

TEST_F(PrintComponentTest, ColumnsCountInTheDefaultPitchWhateverTheItemsPitch)
{
    rd.Abrir();
    // Column 86 is 85/17 = 5 inches from the left edge, a whole number of sixtieths, so the
    // position sent to the printer needs no rounding.
    rd.ImpF(6, 86, QStringLiteral("dez"), Comp10);
    rd.ImpF(7, 86, QStringLiteral("dezessete"), Comp17);
    rd.ImpF(8, 86, QStringLiteral("padrão"));
    rd.ImpF(9, 86, QStringLiteral("doze"), Comp12);
    rd.Fechar();

    const auto& items = pages.pages().front().items();
    ASSERT_EQ(items.size(), 4u);
    for (const Item& item : items)
        EXPECT_NEAR(item.startInches, 85 / 17.0, 1e-9) << item.text.toStdString();
    EXPECT_EQ(items[0].pitch, Pitch::Cpi10);
    EXPECT_EQ(items[1].pitch, Pitch::Cpi17);
    // An item without a pitch stays Default on the page and becomes 17 cpi only in the output, as
    // the list of pitches below shows.
    EXPECT_EQ(items[2].pitch, Pitch::Default);
    EXPECT_EQ(items[3].pitch, Pitch::Cpi12);

    // On paper: the same absolute position, each in its own pitch.
    const DecodedJob decoded = EscpDecoder::decode(out.data());
    ASSERT_EQ(decoded.pages.size(), 1);
    const auto& printed = decoded.pages.front().items;
    ASSERT_EQ(printed.size(), 4);
    const int cpis[] = {10, 17, 17, 12};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(printed[i].column(17), 86);
        EXPECT_EQ(printed[i].cpi, cpis[i]);
        EXPECT_EQ(printed[i].line, 6 + i);
    }
}

TEST_F(PrintComponentTest, PagesReachTheOutputAsSoonAsTheyAreFinished)
{
    rd.Abrir();
    EXPECT_EQ(rd.currentPageNumber(), 1);
    rd.ImpF(3, 120, QStringLiteral("001234"));
    rd.Novapagina();
    // Novapagina itself hands over the finished page: the collector has it and its form feed is
    // written before anything is placed on the next one.
    EXPECT_EQ(pages.pages().size(), 1u);
    EXPECT_EQ(out.data().count('\f'), 1);
    EXPECT_EQ(rd.currentPageNumber(), 2);
    rd.ImpF(3, 120, QStringLiteral("001235"));
    rd.Novapagina();
    rd.ImpF(3, 120, QStringLiteral("001236"));
    // The third page has text but is not finished, so its form feed is still missing until Fechar.
    EXPECT_EQ(out.data().count('\f'), 2);
    rd.Fechar();

    EXPECT_TRUE(pages.ended());
    const DecodedJob decoded = EscpDecoder::decode(out.data());
    ASSERT_EQ(decoded.pages.size(), 3);
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(decoded.pages[i].items.size(), 1);
        EXPECT_EQ(decoded.pages[i].items[0].text, QStringLiteral("00123%1").arg(4 + i));
        EXPECT_EQ(decoded.pages[i].items[0].line, 3);
    }
}

TEST_F(PrintComponentTest, AJobWithNothingPlacedHasNoPageButABreakMakesABlankForm)
{
    rd.Abrir();
    rd.Fechar();
    // The stream still holds the printer setup of the job start, but no page and so no form feed.
    EXPECT_TRUE(pages.pages().empty());
    EXPECT_TRUE(EscpDecoder::decode(out.data()).pages.isEmpty());

    // Clearing the data does not move the write position, so the buffer is also rewound. Otherwise
    // the next job would be written at the old offset.
    out.buffer().clear();
    out.seek(0);
    rd.Abrir();
    rd.ImpF(1, 1, QStringLiteral("a"));
    rd.Novapagina();
    rd.Fechar();
    const DecodedJob decoded = EscpDecoder::decode(out.data());
    // The break opens a second page, which Fechar then finishes although nothing was placed on it.
    ASSERT_EQ(decoded.pages.size(), 2);
    EXPECT_TRUE(decoded.pages[1].items.isEmpty());
}

TEST_F(PrintComponentTest, WritesTheStreamToAFileAndReportsAnUnreachableOne)
{
    testsupport::TempDir dir;
    // The fixture's buffer is taken away so that the job goes to the path instead.
    rd.setOutputDevice(nullptr);
    rd.setOutputPath(dir.file("ctrc.prn"));
    rd.Abrir();
    rd.ImpF(2, 120, QStringLiteral("5353"));
    rd.Fechar();
    QFile file(dir.file("ctrc.prn"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const DecodedJob decoded = EscpDecoder::decode(file.readAll());
    ASSERT_EQ(decoded.pages.size(), 1);
    EXPECT_EQ(decoded.pages[0].items[0].text, "5353");
    EXPECT_EQ(decoded.formLengthLines, 36);

    // The folder does not exist, so the file cannot be created. This is reported at Abrir, and the
    // job opens all the same.
    rd.setOutputPath(dir.file("missing/folder/ctrc.prn"));
    rd.Abrir();
    ASSERT_EQ(script.messageTexts().size(), 1);
    EXPECT_TRUE(script.messageTexts().front().contains("missing/folder/ctrc.prn"));
    rd.ImpF(2, 120, QStringLiteral("5354"));
    rd.Fechar();
    // The failure is told once per job: neither ImpF nor Fechar repeats it.
    EXPECT_EQ(script.messageTexts().size(), 1);
    EXPECT_EQ(pages.pages().size(), 1u);  // the observers still saw the job
}

TEST_F(PrintComponentTest, AQueueThatCannotTakeTheJobIsReported)
{
    rd.setOutputDevice(nullptr);
    rd.setPrinterQueue(QStringLiteral("fila-inexistente"));
    rd.Abrir();
    rd.ImpF(2, 120, QStringLiteral("5353"));
    rd.Fechar();
    // One message for the whole job, with the queue's name in quotes, and the observers still get
    // the page.
    ASSERT_EQ(script.messageTexts().size(), 1);
    EXPECT_TRUE(script.messageTexts().front().contains("\"fila-inexistente\""));
    EXPECT_EQ(pages.pages().size(), 1u);
}

TEST_F(PrintComponentTest, PreviewShowsThePagesAndPrintsOrSavesThemOnRequest)
{
    testsupport::TempDir dir;
    rd.setPreview(true);
    rd.setTitle(QStringLiteral("Conhecimentos"));
    rd.Abrir();
    rd.ImpF(2, 120, QStringLiteral("5353"));
    rd.ImpF(8, 12, QStringLiteral("TRANSPORTES AÇAÍ LTDA"), Comp10);
    rd.ImpD(20, 132, QStringLiteral("1234,50"));
    rd.Novapagina();
    rd.ImpF(2, 120, QStringLiteral("5354"));
    EXPECT_TRUE(out.data().isEmpty());  // nothing goes to the printer before the preview

    // The checks inside the callback run only if the window is shown. Without this flag the test
    // would pass over them unnoticed.
    bool ran = false;
    // Fechar shows the preview and does not return until it is closed, so the answers have to be
    // ready before that call. This one is for the file dialog of btnSalvar.
    script.answerFile(dir.file("saved.txt"));
    script.onModal("MatrixPreview", [&](QWidget& form) {
        ran = true;
        auto& preview = static_cast<PreviewWindow&>(form);
        EXPECT_EQ(preview.windowTitle(), "Conhecimentos");
        EXPECT_EQ(preview.pageCount(), 2);
        EXPECT_EQ(preview.currentPage(), 1);
        ui::saveScreenshot(&preview, QStringLiteral("/tmp/matrix_preview.png"));
        preview.findChild<QToolButton*>("btnProxima")->click();
        EXPECT_EQ(preview.currentPage(), 2);
        // On the last page the button has no effect: the page number neither passes the count nor
        // wraps round to 1.
        preview.findChild<QToolButton*>("btnProxima")->click();
        EXPECT_EQ(preview.currentPage(), 2);
        preview.findChild<QToolButton*>("btnPrimeira")->click();
        preview.findChild<QToolButton*>("btnZoomMais")->click();
        EXPECT_GT(preview.zoom(), 1.0);
        preview.findChild<QToolButton*>("btnSalvar")->click();
        // saveTo() takes the path directly, so it uses no scripted answer. The one given above is
        // left for btnSalvar.
        EXPECT_TRUE(preview.saveTo(dir.file("saved.pdf")));
        // This click is what sends the held pages to the buffer, which was still empty before
        // Fechar. The two decoded pages below come from it.
        preview.findChild<QToolButton*>("btnImprimir")->click();
    });
    rd.Fechar();

    EXPECT_TRUE(ran);
    EXPECT_FALSE(rd.isOpen());
    EXPECT_TRUE(script.unusedAnswers().isEmpty());
    const DecodedJob printed = EscpDecoder::decode(out.data());
    ASSERT_EQ(printed.pages.size(), 2);
    EXPECT_EQ(printed.pages[0].items.size(), 3);

    QFile text(dir.file("saved.txt"));
    ASSERT_TRUE(text.open(QIODevice::ReadOnly));
    const QString saved = QString::fromUtf8(text.readAll());
    EXPECT_TRUE(saved.contains("TRANSPORTES AÇAÍ LTDA"));
    EXPECT_TRUE(saved.contains("--- página 2 ---"));
    EXPECT_GT(QFile(dir.file("saved.pdf")).size(), 0);
}

TEST_F(PrintComponentTest, SalvarTakesTheChosenTypeForANameWithoutExtension)
{
    testsupport::TempDir dir;
    Page page;
    page.add(Item{1, 1, QStringLiteral("5353")});
    // The window is built straight from one page, without a component or a job, so only the saving
    // is tested.
    PreviewWindow preview({page}, PageSetup{}, QStringLiteral("Conhecimentos"));
    enum class Format { Pdf, Text, Escp };
    const struct {
        const char* typed;
        const char* filter;
        const char* written;
        Format format;
    } cases[] = {
        {"sem-extensao", "PDF (*.pdf)", "sem-extensao.pdf", Format::Pdf},
        {"texto", "Texto (*.txt)", "texto.txt", Format::Text},
        {"matricial", "Impressora matricial (*.prn)", "matricial.prn", Format::Escp},
        // A name with an extension keeps it, whatever the type chosen.
        {"dado.prn", "PDF (*.pdf)", "dado.prn", Format::Escp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // A new script for each case, in place of the fixture's, holds only this case's file name
        // and chosen type.
        ui::DialogScript script;
        script.answerFile(dir.file(QLatin1String(c.typed)), QLatin1String(c.filter));
        EXPECT_TRUE(preview.save());
        QFile written(dir.file(QLatin1String(c.written)));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray data = written.readAll();
        // The content is checked as well as the name: "dado.prn" saved with the PDF type chosen
        // must hold ESC/P, so the extension decides the format too.
        switch (c.format) {
        case Format::Pdf: EXPECT_TRUE(data.startsWith("%PDF")); break;
        case Format::Text: EXPECT_TRUE(data.contains("5353") && !data.contains('\x1b')); break;
        case Format::Escp: EXPECT_EQ(EscpDecoder::decode(data).pages.size(), 1u); break;
        }
    }
}

// The freight bill code's loop: a page break before every bill but the first, Fechar always.
void printBills(PrintComponent& rd, int bills)
{
    rd.Abrir();
    try {
        for (int i = 1; i <= bills; ++i) {
            if (i > 1)
                rd.Novapagina();
            rd.ImpF(1, 1, QStringLiteral("bill %1").arg(i));
        }
    } catch (...) {
        // A cancel arrives as an exception from Novapagina. The job is closed before the exception
        // goes on, so the caller never finds the component still open.
        rd.Fechar();
        throw;
    }
    rd.Fechar();
}

TEST_F(PrintComponentTest, ProgressCountsPagesInOrderAndEndsAtTheTotal)
{
    std::vector<int> seen;
    ui::Progress progress([&](int done, int total, const QString&) {
        EXPECT_EQ(total, 4);
        seen.push_back(done);
    });
    rd.setProgress(&progress);
    progress.start(4);
    printBills(rd, 4);
    // start() reports 0, the three breaks between four bills report 1 to 3, and Fechar reports 4
    // for the last page. Counting only the breaks would stop one short of the total.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(pages.pages().size(), 4u);
}

TEST_F(PrintComponentTest, ACancelStopsAtTheNextBreakClosesTheJobAndKeepsThePagesSent)
{
    for (const bool preview : {false, true}) {
        SCOPED_TRACE(preview ? "preview" : "printer");
        PageCollector seen;
        rd.removeObserver(&pages);
        rd.addObserver(&seen);
        rd.setPreview(preview);
        out.buffer().clear();
        // The callback refers to the progress object it is passed to, which works because it is
        // not called before start(). The count reaches 2 in the second Novapagina.
        out.seek(0);
        // The user presses Cancelar while the second bill goes out.
        ui::Progress progress([&](int done, int, const QString&) {
            if (done == 2)
                progress.cancel();
        });
        rd.setProgress(&progress);
        progress.start(5);
        // That second break still completes and bill 3 is placed. The third break throws, and
        // Fechar inside printBills finishes page 3, so bills 4 and 5 are never printed.
        EXPECT_THROW(printBills(rd, 5), ui::Abort);

        EXPECT_FALSE(rd.isOpen());
        ASSERT_EQ(seen.pages().size(), 3u); // two sent, the third finished by Fechar, no blank form
        EXPECT_EQ(seen.pages()[2].items().front().text, "bill 3");
        // Pages closed after the cancel are counted too: two from the breaks and one from Fechar.
        EXPECT_EQ(progress.done(), 3);
        if (preview) {
            EXPECT_TRUE(script.records().isEmpty()); // no preview of a stopped job
        } else {
            EXPECT_EQ(EscpDecoder::decode(out.data()).pages.size(), 3);
        }
        // The collector lives only for this round of the loop while rd lives on, so it has to be
        // taken off before it is destroyed.
        rd.removeObserver(&seen);
        // The component takes the next job as usual.
        rd.setProgress(nullptr);
        // The preview is switched off so that the single bill goes straight to the output, with no
        // window for the script to answer.
        rd.setPreview(false);
        printBills(rd, 1);
        EXPECT_FALSE(rd.isOpen());
    }
}

} // namespace
