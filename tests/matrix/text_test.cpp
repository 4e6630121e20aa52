// The job as text for people and as the item list the host writes.
#include "platform/matrix/item_list_writer.h"
#include "platform/matrix/job.h"
#include "platform/matrix/text_renderer.h"
#include "platform/matrix/text_writer.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace matrix;

namespace {

// Places texts on a form of four lines by twenty columns and checks what comes out: first the rows
// TextRenderer builds from one page, then the bytes two writers put into buffers. Lines and
// columns count from 1. The text of a page reaches its buffer as soon as newPage() closes the
// page, so both buffers are opened before the job is made. The text form orders by position, the
// item list by order of placing.
PageSetup smallForm()
{
    PageSetup setup;
    setup.defaultPitch = Pitch::Cpi17;
    setup.lines = 4;
    setup.columns = 20;
    return setup;
}

TEST(TextRendering, PlacesEveryTextOnTheGridOfTheDefaultPitch)
{
    Job job(smallForm(), {});
    job.place(1, 3, QStringLiteral("AÇÃO"), Alignment::Left, Pitch::Default);
    job.place(2, 10, QStringLiteral("12,50"), Alignment::Right, Pitch::Cpi10);  // ends at 10
    job.place(5, 3, QStringLiteral("longo demais"), Alignment::Right, Pitch::Default);  // clamped
    job.place(3, 18, QStringLiteral("passa do fim"), Alignment::Left, Pitch::Default);
    job.place(4, 1, QStringLiteral("abcdef"), Alignment::Left, Pitch::Default);
    job.place(4, 3, QStringLiteral("XY"), Alignment::Left, Pitch::Default);  // later on paper wins
    job.place(6, 2, QStringLiteral("a\tb"), Alignment::Left, Pitch::Default);

    const QStringList rows = TextRenderer::render(job.currentPage(), smallForm());
    const QStringList expected = {
        QStringLiteral("  AÇÃO"),
        QStringLiteral("     12,50"),
        QStringLiteral("                 passa do fim"),
        QStringLiteral("abXYef"),
        QStringLiteral("longo demais"),
        QStringLiteral(" a b"),
    };
    EXPECT_EQ(rows, expected);
}

TEST(TextRendering, ListsPagesAndItemsAsTheyFinish)
{
    QBuffer text;
    QBuffer items;
    text.open(QIODevice::WriteOnly);
    items.open(QIODevice::WriteOnly);
    TextWriter textWriter(&text);
    ItemListWriter itemWriter(&items);
    Job job(smallForm(), {&textWriter, &itemWriter});
    job.place(2, 9, QStringLiteral("R$ 1,00"), Alignment::Right, Pitch::Cpi10);
    job.place(1, 1, QStringLiteral("São\nPaulo"), Alignment::Left, Pitch::Default);
    job.newPage();
    EXPECT_TRUE(text.data().startsWith("--- página 1 ---\n"));
    job.place(1, 5, QStringLiteral("fim"), Alignment::Left, Pitch::Cpi17);
    job.finish();

    EXPECT_EQ(QString::fromUtf8(items.data()),
              QStringLiteral("page\tline\tcolumn\talign\tpitch\ttext\n"
                             "1\t2\t9\tright\t10\tR$ 1,00\n"
                             "1\t1\t1\tleft\tdefault\tSão Paulo\n"
                             "2\t1\t5\tleft\t17\tfim\n"));
    // Seven characters ending at column 9 start at column 3, hence the two blanks. Each page is
    // filled up to the form's four lines, so page 2 has three empty ones after its only text.
    EXPECT_EQ(QString::fromUtf8(text.data()),
              QStringLiteral("--- página 1 ---\nSão Paulo\n  R$ 1,00\n\n\n"
                             "--- página 2 ---\n    fim\n\n\n\n"));
}

} // namespace
