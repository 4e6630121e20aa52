// The queue between the workbook's caller and the library: cells arrive whole and in order, on a
// second thread only once a batch fills, and a batch that fails stops the writing.
#include "platform/workbook/cell_queue.h"
#include "platform/workbook/workbook_error.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using workbook::CellQueue;

// What a queue handed to its writer, cell by cell, and the threads it came on.
struct Received {
    std::vector<std::string> cells;
    std::set<std::thread::id> threads;

    void take(const CellQueue::Batch& batch)
    {
        threads.insert(std::this_thread::get_id());
        for (const CellQueue::Cell& cell : batch.cells)
            cells.push_back(describe(cell, cell.kind == CellQueue::Cell::Kind::Text ? batch.textOf(cell) : ""));
    }

    static std::string describe(const CellQueue::Cell& cell, const std::string& text)
    {
        const char kinds[] = {'T', 'N', 'D'};
        return std::to_string(cell.sheet) + ':' + std::to_string(cell.row) + ',' + std::to_string(cell.column) + ' '
               + kinds[int(cell.kind)] + ' ' + (text.empty() ? std::to_string(cell.number) : text);
    }
};

TEST(CellQueue, EveryCellArrivesInOrderOnASecondThreadOnlyOnceABatchFills)
{
    for (const std::size_t count : {std::size_t(10), CellQueue::kBatchCells * 7 / 2}) {
        SCOPED_TRACE(count);
        Received received;
        std::vector<std::string> expected;
        std::atomic<std::size_t> added{0};
        CellQueue queue([&](const CellQueue::Batch& batch) {
            // The first batch is written once every cell is added: two batches wait behind it.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (received.cells.empty() && added < count && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            received.take(batch);
        });
        for (std::size_t i = 0; i < count; ++i, ++added) {
            const int row = int(i / 3);
            const int column = int(i % 3);
            CellQueue::Cell cell{CellQueue::Cell::Kind(column), 0, row, column, 0.5 * double(i), 0};
            if (column == 0) {
                const QString text = i % 2 ? QString::fromUtf8("ação %1").arg(i) : QStringLiteral("linha %1").arg(i);
                queue.addText(0, row, column, text);
                expected.push_back(Received::describe(cell, text.toStdString()));
                continue;
            }
            if (column == 1)
                queue.addNumber(0, row, column, cell.number);
            else
                queue.addDateTime(0, row, column, cell.number);
            expected.push_back(Received::describe(cell, ""));
        }
        queue.flush();
        ASSERT_EQ(received.cells.size(), expected.size());
        const auto [got, wanted] = std::mismatch(received.cells.begin(), received.cells.end(), expected.begin());
        EXPECT_TRUE(got == received.cells.end()) << "cell " << (got - received.cells.begin()) << " is " << *got
                                                 << ", not " << *wanted;
        ASSERT_EQ(received.threads.size(), 1u);
        EXPECT_EQ(*received.threads.begin() == std::this_thread::get_id(), count < CellQueue::kBatchCells)
            << "a workbook smaller than a batch starts no thread";
    }
}

TEST(CellQueue, AFailedBatchStopsTheWritingAndItsReasonComesBack)
{
    // On the caller's thread (a small workbook) and on the second one.
    for (const std::size_t count : {std::size_t(5), CellQueue::kBatchCells * 10}) {
        SCOPED_TRACE(count);
        const bool threaded = count > CellQueue::kBatchCells;
        const int failing = threaded ? 2 : 1;
        int batches = 0;
        std::atomic<std::size_t> added{0};
        CellQueue queue([&](const CellQueue::Batch&) {
            if (++batches != failing)
                return;
            // The failing batch waits until two more are queued behind it, which must be dropped.
            const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (threaded && added < 4 * CellQueue::kBatchCells + 1 && std::chrono::steady_clock::now() < giveUp)
                std::this_thread::yield();
            throw workbook::WorkbookError(QStringLiteral("Cannot write cell (row 1, column 0): disco cheio"));
        });
        QString reason;
        try {
            for (std::size_t i = 0; i < count; ++i) {
                queue.addNumber(0, int(i), 0, 1.0);
                ++added;
            }
            queue.flush();
        } catch (const workbook::WorkbookError& e) {
            reason = e.message();
        }
        EXPECT_EQ(reason, "Cannot write cell (row 1, column 0): disco cheio");
        EXPECT_THROW(queue.flush(), workbook::WorkbookError) << "the failure stays";
        EXPECT_EQ(batches, failing) << "nothing is written after the failing batch";
    }
}

} // namespace
