/*
 * Builds small reports over rows in memory, runs them and checks on which page and how far down
 * each text lands. Lengths are millimetres and tops count from the edge of the paper, so an
 * expected top is the margin, plus the page header if there is one, plus the heights of the bands
 * above. What no longer fits in the rest of the body goes to the next page. Some tests run one
 * report twice with other data or another setting, so a run must leave nothing behind that changes
 * the next.
 */
#include "report_fixture.h"

#include "platform/report/calc_field.h"
#include "platform/report/data_field.h"
#include "platform/report/label.h"
#include "platform/report/line.h"
#include "platform/report/memo.h"
#include "platform/report/region.h"
#include "platform/report/report_error.h"
#include "platform/report/sub_report.h"
#include "platform/report/system_variable.h"
#include "platform/report/text_measure.h"

#include <gtest/gtest.h>

using namespace report;
using namespace reporttest;

namespace {

// A4, 10 mm margins, 20 mm header, 10 mm footer: 247 mm of body per page, from 30 to 277.
void pageSetup(Report& r)
{
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.pageHeader().setHeight(20);
    r.pageHeader().add<Label>("title", "Relatório")->setGeometry(0, 2, 50);
    r.pageFooter().setHeight(10);
    r.pageFooter().add<Label>("pageLabel", "Página:")->setGeometry(150, 1, 15);
    r.pageFooter().add<SystemVariable>("pageNo", SystemVariable::Kind::PageNumber)->setGeometry(170, 1, 10);
}

TEST(PaginationTest, HeaderAndFooterOnEveryPageWithPageNumbers)
{
    MemoryPipeline rows = groupedRows(1, 120);
    Report r;
    pageSetup(r);
    r.setPipeline(&rows);
    r.detail().setHeight(5);
    r.detail().add<DataField>("name", "NAME")->setGeometry(0, 0, 80);

    const auto pages = run(r);
    // 247 mm / 5 mm = 49 rows per page: 120 rows take 3 pages.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(r.pageCount(), 3);
    for (const Page& p : pages) {
        EXPECT_DOUBLE_EQ(topOf(p, "Relatório"), 12.0) << p.number;
        // The footer starts at 297 - 10 - 10 = 277, however full the page is, and its label sits 1
        // mm lower, at 278.
        EXPECT_DOUBLE_EQ(topOf(p, "Página:"), 297 - 10 - 10 + 1) << p.number;
        // find() compares whole texts: on page 1 it must meet the page number 1 once and not count
        // item 1.1 as well.
        EXPECT_EQ(p.find(QString::number(p.number)).size(), 1u) << p.number;
    }
    EXPECT_DOUBLE_EQ(topOf(pages[0], "item 1.1"), 30.0);
    // Row 49 covers 270 to 275; another 5 mm would pass the end of the body at 277.
    EXPECT_DOUBLE_EQ(topOf(pages[0], "item 1.49"), 30.0 + 48 * 5);
    EXPECT_DOUBLE_EQ(topOf(pages[1], "item 1.50"), 30.0);
    // Pages 1 and 2 hold 98 rows, so row 120 is the 22nd on page 3 and has 21 rows above it.
    EXPECT_DOUBLE_EQ(topOf(pages[2], "item 1.120"), 30.0 + 21 * 5);
    EXPECT_EQ(pages[0].find("item 1.1").front()->box.left(), 10.0); // left margin applied
}

TEST(PaginationTest, GroupStartsANewPageAndEventsSeeTheRightRows)
{
    // Without a title, and with a one-line title above the first group: the first group
    // starts under the title on page 1, never on a page of its own.
    for (const double titleHeight : {0.0, 6.0}) {
        SCOPED_TRACE(titleHeight);
        MemoryPipeline rows = groupedRows(3, 2);
        Report r;
        pageSetup(r);
        if (titleHeight > 0) {
            r.title().setHeight(titleHeight);
            r.title().add<Label>("reportTitle", "Título do relatório")->setGeometry(0, 0, 80);
        }
        r.setPipeline(&rows);
        Group& g = r.addGroup("byGroup", "GROUP");
        g.setNewPage(true);
        g.header().setHeight(8);
        // Added without a caption: the event set further down writes it anew for each group, just
        // before the band prints.
        auto* heading = g.header().add<Label>("heading");
        heading->setGeometry(0, 0, 60);
        g.footer().setHeight(6);
        auto* closing = g.footer().add<Label>("closing");
        closing->setGeometry(0, 0, 60);
        r.detail().setHeight(5);
        r.detail().add<DataField>("name", "NAME")->setGeometry(0, 0, 80);

        // The header's event sees the group's first row, the footer's its last.
        g.header().setBeforePrint([&](Band&) { heading->setCaption("head " + rows.value("NAME").toString()); });
        // A change of group shows only in the row after it, yet the pipeline read here must still
        // give the last row of the group being closed.
        g.footer().setBeforePrint([&](Band&) { closing->setCaption("foot " + rows.value("NAME").toString()); });

        CollectingDevice device;
        r.printTo(device);
        ASSERT_EQ(device.pages.size(), 3u);
        for (int k = 0; k < 3; ++k) {
            const Page& p = device.pages[k];
            const QString n = QString::number(k + 1);
            const double top = 30.0 + (k == 0 ? titleHeight : 0.0);
            EXPECT_DOUBLE_EQ(topOf(p, "head item " + n + ".1"), top);
            // The header's 8 mm and two rows of 5 mm lie above the footer: on page 1 that makes 48
            // without a title and 54 with one.
            EXPECT_DOUBLE_EQ(topOf(p, "foot item " + n + ".2"), top + 8 + 10);
            EXPECT_EQ(p.texts().filter("item").size(), 4) << k; // header, two rows, footer
        }
        if (titleHeight > 0)
            EXPECT_DOUBLE_EQ(topOf(device.pages[0], "Título do relatório"), 30.0);
        ASSERT_EQ(device.outline.size(), 3u);
        // Each group leaves an outline entry with its value as the text and the page it starts on.
        EXPECT_EQ(device.outline[2].text, "3");
        EXPECT_EQ(device.outline[2].page, 3);
    }
}

TEST(PaginationTest, KeptTogetherGroupMovesWholeUnlessTallerThanAPage)
{
    // Group 1: 45 rows (225 mm); group 2: 10 rows (50 mm) does not fit in the 22 mm left.
    // Group 3: 60 rows (300 mm) is taller than a page and splits.
    MemoryPipeline rows;
    rows.setData({"GROUP", "NAME"}, {});
    // Only the first element names its type; the braces after it are read as the same pair of
    // group and row count.
    for (auto [g, n] : {std::pair{1, 45}, {2, 10}, {3, 60}})
        for (int i = 1; i <= n; ++i)
            rows.addRow({g, QStringLiteral("item %1.%2").arg(g).arg(i)});
    Report r;
    pageSetup(r);
    r.setPipeline(&rows);
    Group& g = r.addGroup("byGroup", "GROUP");
    // Keeping together holds only for a group that fits on a page. Group 2 with 50 mm moves whole,
    // while group 3 with 300 mm against a body of 247 starts right below it and is split, without
    // a new page first.
    g.setKeepTogether(true);
    r.detail().setHeight(5);
    r.detail().add<DataField>("name", "NAME")->setGeometry(0, 0, 80);

    const auto pages = run(r);
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0].texts().filter("item 2.").size(), 0);
    EXPECT_DOUBLE_EQ(topOf(pages[1], "item 2.1"), 30.0);
    // Group 3 follows group 2 on the same page (197 mm left: 39 rows) and goes on after.
    EXPECT_DOUBLE_EQ(topOf(pages[1], "item 3.1"), 30.0 + 50);
    EXPECT_EQ(pages[1].texts().filter("item 3.").size(), 39);
    // Page 2 took 39 rows of group 3, so page 3 opens with the 40th and holds the remaining 21.
    EXPECT_DOUBLE_EQ(topOf(pages[2], "item 3.40"), 30.0);
}

TEST(PaginationTest, MemoStretchesItsBandKeepsEmptyLinesAndBreaksBetweenLines)
{
    MemoryPipeline rows;
    rows.setData({"TEXT"}, {{QStringLiteral("primeira\n\nterceira")}, {QStringLiteral("só uma")}});
    Report r;
    // There is no page header or footer here, so the body runs from 10 to 287.
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setPipeline(&rows);
    r.detail().setHeight(4);
    // Lets the band follow the memo's height. The 4 mm set above are then the least it takes,
    // which is why the second row is expected after the larger of 4 mm and three lines.
    r.detail().setCanGrow(true);
    auto* memo = r.detail().add<Memo>("memo");
    memo->setField("TEXT");
    memo->setGeometry(0, 0, 80, 4);
    auto* tail = r.detail().add<Label>("tail", "fim");
    tail->setGeometry(100, 0, 20);

    const auto pages = run(r);
    ASSERT_EQ(pages.size(), 1u);
    const double line = TextMeasure::lineHeight(memo->font());
    EXPECT_DOUBLE_EQ(topOf(pages[0], "terceira"), 10 + 2 * line); // the empty line is kept
    const auto ends = pages[0].find("fim");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_NEAR(ends[1]->box.top(), 10 + std::max(4.0, 3 * line), 1e-9); // second row after three lines

    // A memo longer than the page continues on the next page, between lines.
    QStringList many;
    for (int i = 1; i <= 200; ++i)
        many << QStringLiteral("linha %1").arg(i);
    rows.setData({"TEXT"}, {{many.join('\n')}});
    const auto long_ = run(r);
    ASSERT_GE(long_.size(), 2u);
    // The total shows that no line is lost or printed twice at a page break, the bottoms that none
    // runs past 287; the small tolerance is for rounding.
    int total = 0;
    for (const Page& p : long_) {
        total += p.texts().filter("linha").size();
        for (const QString& t : p.texts())
            EXPECT_LE(p.find(t).front()->box.bottom(), 297 - 10 + 1e-6);
    }
    EXPECT_EQ(total, 200);
    EXPECT_DOUBLE_EQ(long_[1].find(long_[1].texts().filter("linha").first()).front()->box.top(), 10.0);
}

TEST(PaginationTest, SubreportAfterTallerSiblingAndSummarySums)
{
    MemoryPipeline master;
    master.setData({"ID"}, {{1}});
    MemoryPipeline lines;
    // QTD adds up to 2 + 3 - 1 + 4 = 8. VALOR adds up to 1012.754, which its mask shows as
    // 1.012,75.
    lines.setData({"QTD", "VALOR"}, {{2, 10.5}, {3, 1000.25}, {-1, 0.004}, {4, 2.0}});
    MemoryPipeline kinds;
    kinds.setData({"TIPO"}, {{"BOLETO"}, {"CARTEIRA"}});

    Report r;
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setPipeline(&master);
    r.detail().setHeight(10);
    r.detail().setCanGrow(true);
    auto* first = r.detail().add<SubReport>("first");
    first->setGeometry(0, 2, 150, 5);
    // The inner report has a pipeline and bands of its own, and its heights count from the top of
    // the subreport: with the margin of 10 and the offset of 2, its title starts at 12.
    Report& a = first->report();
    a.setPipeline(&lines);
    a.title().setHeight(6);
    a.title().add<Label>("h", "Quantidade")->setGeometry(0, 0, 30);
    a.detail().setHeight(4);
    a.detail().add<DataField>("q", "QTD")->setGeometry(0, 0, 30);
    a.summary().setHeight(5);
    auto* sumQ = a.summary().add<CalcField>("sq", "QTD");
    sumQ->setGeometry(0, 0, 30);
    sumQ->setDisplayFormat("#,0;-#,0");
    auto* sumV = a.summary().add<CalcField>("sv", "VALOR");
    sumV->setGeometry(40, 0, 30);
    sumV->setDisplayFormat("#,0.00;-#,0.00");

    auto* second = r.detail().add<SubReport>("second");
    second->setGeometry(0, 8, 150, 5); // designed 1 mm below the first
    // Ties the top to where the first subreport really ends and keeps the designed gap. The first
    // is designed to end at 2 + 5 = 7 and the second to start at 8, so 1 mm stays between them
    // however far the first grows.
    second->setPlaceAfter(first);
    second->report().setPipeline(&kinds);
    second->report().detail().setHeight(4);
    second->report().detail().add<DataField>("t", "TIPO")->setGeometry(0, 0, 30);
    auto* region = r.detail().add<Region>("signatures");
    region->setGeometry(0, 14, 180, 10);
    // The chain goes on: the second subreport starts at 30 and its two rows end at 38, so the
    // region starts at 39 and carries its label along.
    region->setPlaceAfter(second);
    region->add<Label>("sig", "Conferente")->setGeometry(120, 5, 30);

    const auto pages = run(r);
    ASSERT_EQ(pages.size(), 1u);
    const Page& p = pages[0];
    // first: title 6 + 4 rows x 4 + summary 5 = 27 mm from top 2: ends at 29; second at 30.
    EXPECT_DOUBLE_EQ(topOf(p, "8"), 10 + 2 + 6 + 16);
    EXPECT_DOUBLE_EQ(topOf(p, "1.012,75"), 10 + 2 + 6 + 16);
    EXPECT_DOUBLE_EQ(topOf(p, "BOLETO"), 10 + 30);
    EXPECT_DOUBLE_EQ(topOf(p, "CARTEIRA"), 10 + 34);
    // region designed 1 mm under the second subreport's design bottom; its label 5 mm inside.
    EXPECT_DOUBLE_EQ(topOf(p, "Conferente"), 10 + 38 + 1 + 5);
    EXPECT_DOUBLE_EQ(p.find("Conferente").front()->box.left(), 10 + 120);

    // Printed again, the sums start over.
    const auto again = run(r);
    // Sums carried over from the first run would show double the amount, and this text would not
    // be found.
    EXPECT_EQ(again[0].find("1.012,75").size(), 1u);
}

TEST(PaginationTest, KeptTogetherSubreportMovesWhole)
{
    MemoryPipeline master;
    master.setData({"ID"}, {{1}, {2}});
    MemoryPipeline rows = groupedRows(1, 20); // 20 rows x 5 mm = 100 mm
    Report r;
    r.setMargins(QMarginsF(10, 10, 10, 10));
    r.setPipeline(&master);
    r.detail().setHeight(180); // first row fills 180 of 277 mm
    r.detail().add<Label>("big", "grande")->setGeometry(0, 0, 20);
    // The subreport is designed 5 mm high but needs 100, so the summary has to grow with it.
    r.summary().setCanGrow(true);
    auto* sub = r.summary().add<SubReport>("kept");
    sub->setGeometry(0, 0, 100, 5);
    sub->setKeepTogether(true);
    sub->report().setPipeline(&rows);
    sub->report().detail().setHeight(5);
    sub->report().detail().add<DataField>("n", "NAME")->setGeometry(0, 0, 40);

    const auto pages = run(r);
    // Two 180 mm rows need two pages; the 100 mm subreport does not fit in the 97 mm left.
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_DOUBLE_EQ(topOf(pages[2], "item 1.1"), 10.0);
    EXPECT_EQ(pages[2].texts().filter("item").size(), 20);

    // Only this setting changes. Now 19 rows fill 95 of the 97 mm left on page 2 and the last one
    // goes to page 3, so the page count stays at 3 and only the rows per page tell the two runs
    // apart.
    sub->setKeepTogether(false);
    const auto split = run(r);
    ASSERT_EQ(split.size(), 3u);
    EXPECT_EQ(split[1].texts().filter("item").size(), 19); // 97 mm hold 19 rows
}

TEST(PaginationTest, HiddenElementsAndBandsPrintNothing)
{
    MemoryPipeline rows = groupedRows(1, 3);
    Report r;
    r.setPipeline(&rows);
    r.detail().setHeight(5);
    auto* name = r.detail().add<DataField>("name", "NAME");
    name->setGeometry(0, 0, 40);
    r.detail().setBeforePrint([&](Band& band) {
        // Visibility is set both ways because it lasts from row to row: setting only false would
        // hide item 1.3 too. The event also has to run for a hidden band, or nothing could show it
        // again.
        band.setVisible(rows.value("NAME") != QStringLiteral("item 1.2"));
    });
    auto* hidden = r.detail().add<Label>("hidden", "oculto");
    hidden->setVisible(false);
    const auto pages = run(r);
    EXPECT_EQ(pages[0].texts(), QStringList({"item 1.1", "item 1.3"}));
    // 6.35 is the margin of a report that sets none, and 5 is the height of the first row.
    EXPECT_DOUBLE_EQ(topOf(pages[0], "item 1.3"), 6.35 + 5); // no room left for the hidden row
    // Lookup by name ignores case and also finds elements that are not visible.
    EXPECT_EQ(r.find<Label>("HIDDEN"), hidden);
}

TEST(PaginationTest, UnknownFieldFailsTheRun)
{
    MemoryPipeline rows = groupedRows(1, 1);
    Report r;
    r.setPipeline(&rows);
    r.detail().setHeight(5);
    // Adding the field raises no error; the unknown name comes out only when the report runs.
    r.detail().add<DataField>("bad", "NO_SUCH_FIELD");
    EXPECT_THROW(run(r), ReportError);
}

TEST(DisplayFormatTest, FieldsUseTheRegionalMasks)
{
    MemoryPipeline rows;
    rows.setData({"N", "D"}, {{1234567.891, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
                              {-0.5, QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))},
                              {QVariant(), QVariant()}});
    Report r;
    r.setPipeline(&rows);
    r.detail().setHeight(5);
    // The part after the semicolon is for negative numbers. A comma before the decimal point turns
    // on grouping wherever it stands, so ,#0.00 prints like #,0.00; the empty mask gives the plain
    // number, 1234567,891, without grouping.
    const char* masks[] = {"#,0;-#,0", "#,0.000;-#,0.000", "#,0.00;-#,0.00", ",#0.00", ""};
    double x = 0;
    for (const char* m : masks) {
        // x serves as the left edge and also makes the names differ: n0, n30 and so on up to n120.
        auto* f = r.detail().add<DataField>(QString("n%1").arg(x), "N");
        f->setDisplayFormat(m);
        f->setGeometry(x, 0, 30);
        x += 30;
    }
    r.detail().add<DataField>("d", "D")->setGeometry(160, 0, 40);
    const auto pages = run(r);
    // Three rows give only twelve texts, since the row without values prints nothing, not even a
    // zero. -0.5 under the whole-number mask rounds away from zero to -1, and a time of midnight
    // is left off the date.
    EXPECT_EQ(pages[0].texts(), QStringList({"1.234.568", "1.234.567,891", "1.234.567,89", "1.234.567,89",
                                             "1234567,891", "05/03/2024", "-1", "-0,500", "-0,50", "-0,50",
                                             "-0,5", "05/03/2024 14:07:09"}));
}

} // namespace
