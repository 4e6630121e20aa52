// A result's rows held flat in blocks: values stay where they were written across the blocks'
// boundaries, whether rows are appended one by one or as a buffer read elsewhere.
#include "platform/data/row_buffer.h"

#include <gtest/gtest.h>

using data::RowBuffer;

namespace {

constexpr int kColumns = 3;

// A cell's value tells its position: row 4, column 2 gives 42. Columns stay below 10, so no two
// cells share a value and a misplaced one shows up in the comparison.
QVariant valueOf(int row, int column) { return QVariant(qint64(row) * 10 + column); }

// The values are computed from r, so first has to equal the buffer's row count for at(r, c) to
// match valueOf(r, c) later.
void fill(RowBuffer& rows, int first, int count)
{
    for (int r = first; r < first + count; ++r) {
        for (int c = 0; c < kColumns; ++c)
            rows.append(valueOf(r, c));
        rows.endRow();
    }
}

TEST(RowBuffer, KeepsEveryValueAcrossBlocksAndAppendedBuffers)
{
    const int blockRows = RowBuffer::kBlockRows;
    // These sizes put the join with the appended buffer at row 0, inside the first block, one row
    // before a block boundary, exactly on it, and five rows into the third block.
    for (const int own : {0, 1, blockRows - 1, blockRows, 2 * blockRows + 5}) {
        RowBuffer rows(kColumns);
        fill(rows, 0, own);
        RowBuffer packet(kColumns);
        // The packet numbers its rows from own, so after the append the values run on without a
        // gap. With blockRows + 3 rows it spans two blocks itself.
        fill(packet, own, blockRows + 3);
        rows.appendRows(std::move(packet));
        EXPECT_TRUE(packet.isEmpty());
        ASSERT_EQ(rows.rowCount(), own + blockRows + 3) << own;
        for (int r = 0; r < rows.rowCount(); ++r)
            for (int c = 0; c < kColumns; ++c)
                ASSERT_EQ(rows.at(r, c), valueOf(r, c)) << own << " row " << r << " column " << c;

        const int last = rows.rowCount() - 1;
        rows.setRow(last, {QStringLiteral("a"), QVariant(), 7.5});
        EXPECT_EQ(rows.row(last), (QVariantList{QStringLiteral("a"), QVariant(), 7.5}));
        // The row before the replaced one must keep its three values, which shows that setRow
        // wrote within its own row.
        EXPECT_EQ(rows.row(last - 1), (QVariantList{valueOf(last - 1, 0), valueOf(last - 1, 1), valueOf(last - 1, 2)}));

        QList<QVariantList> lists;
        rows.moveRowsTo(lists);
        EXPECT_TRUE(rows.isEmpty());
        // The buffer is empty by now, so the expected size comes from last, taken before the move.
        ASSERT_EQ(lists.size(), last + 1);
        EXPECT_EQ(lists.at(0), (QVariantList{valueOf(0, 0), valueOf(0, 1), valueOf(0, 2)}));
    }
}

TEST(RowBuffer, RowsWithoutColumnsAreCountedAndTheWidthIsFixedWhileRowsAreHeld)
{
    RowBuffer none;
    // Without columns there is no value to append, so endRow alone makes the row count grow.
    none.endRow();
    none.endRow();
    EXPECT_EQ(none.rowCount(), 2);
    QList<QVariantList> lists;
    none.moveRowsTo(lists);
    EXPECT_EQ(lists, (QList<QVariantList>{{}, {}}));

    RowBuffer rows(kColumns);
    fill(rows, 0, 1);
    // One held row is enough to refuse a new width; after clear() the same call is accepted.
    EXPECT_ANY_THROW(rows.setColumns(kColumns + 1));
    rows.clear();
    rows.setColumns(kColumns + 1);
    EXPECT_EQ(rows.columns(), kColumns + 1);
}

} // namespace

namespace {

TEST(RowBuffer, LetsGoOfWholeBlocksBehindARowAndKeepsTheRestWhereTheyWere)
{
    const int blockRows = RowBuffer::kBlockRows;
    RowBuffer rows(kColumns);
    // Three full blocks and ten rows of a fourth, so the last block starts at row 3 * blockRows.
    fill(rows, 0, 3 * blockRows + 10);
    rows.dropBefore(blockRows + 5); // inside the second block: only the first goes
    EXPECT_EQ(rows.firstHeld(), blockRows);
    EXPECT_FALSE(rows.holds(blockRows - 1));
    EXPECT_TRUE(rows.holds(blockRows));
    EXPECT_EQ(rows.rowCount(), 3 * blockRows + 10) << "row numbers stay those of the whole result";
    rows.dropBefore(10 * blockRows); // past the end: the last block stays
    EXPECT_EQ(rows.firstHeld(), 3 * blockRows);
    EXPECT_EQ(rows.at(3 * blockRows + 9, 2), valueOf(3 * blockRows + 9, 2));
    // Appending goes on at the old row count although the earlier blocks are gone; the loop then
    // reads from the first held row to the new end.
    fill(rows, 3 * blockRows + 10, blockRows);
    for (int r = rows.firstHeld(); r < rows.rowCount(); ++r)
        ASSERT_EQ(rows.at(r, 1), valueOf(r, 1)) << r;
    rows.clear();
    // clear() also takes the numbering back to 0, so the next row appended is row 0 again.
    EXPECT_EQ(rows.firstHeld(), 0);
    fill(rows, 0, 1);
    EXPECT_TRUE(rows.holds(0));
}

} // namespace
