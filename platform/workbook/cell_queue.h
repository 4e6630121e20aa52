#pragma once

#include "platform/workbook/workbook_export.h"

#include <QString>
#include <QStringView>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace workbook {

// Cells on their way to libxlsxwriter. The caller fills a batch; a second thread writes the
// batches in the order they were handed over, so reading and converting the next rows runs
// beside the library formatting the last ones as XML. At most two batches wait, so the memory
// stays flat however long the sheet; a workbook that never fills a batch is written on the
// caller's thread and starts none.
//
// The library is the writing thread's while cells are queued: the caller touches it again only
// after flush(), or after the queue is destroyed.
class ERP_WORKBOOK_EXPORT CellQueue {
public:
    struct Cell {
        enum class Kind : unsigned char { Text, Number, DateTime };
        Kind kind;
        int sheet;
        int row;
        int column;
        double number;    // Number, DateTime
        std::size_t text; // Text: where its NUL-terminated UTF-8 starts in Batch::texts
    };
    struct Batch {
        std::vector<Cell> cells;
        std::string texts;
        const char* textOf(const Cell& cell) const { return texts.data() + cell.text; }
    };
    // Writes one batch into the library. A throw stops the writing: the reason comes back as a
    // WorkbookError from the next add or from flush(), and later batches are dropped.
    using Write = std::function<void(const Batch&)>;

    explicit CellQueue(Write write);
    // Stops the thread after the batch it is writing; what is still queued is dropped.
    ~CellQueue();
    CellQueue(const CellQueue&) = delete;
    CellQueue& operator=(const CellQueue&) = delete;

    void addText(int sheet, int row, int column, QStringView text);
    void addNumber(int sheet, int row, int column, double value);
    void addDateTime(int sheet, int row, int column, double value);

    // Returns when every cell added is written; throws WorkbookError when one could not be.
    void flush();

    static constexpr std::size_t kBatchCells = 8192;

private:
    void added();
    void handOver();
    bool startThread();
    void writeHere();
    void run();
    void throwFailure() const;
    bool idle() const { return waiting_.empty() && !writing_; }

    Write write_;
    Batch filling_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Batch> waiting_;
    std::vector<Batch> spare_; // written batches, their room kept for the next ones
    bool writing_ = false;
    bool stopping_ = false;
    QString failure_;
    std::thread thread_;
};

} // namespace workbook
