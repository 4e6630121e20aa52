#include "platform/workbook/cell_queue.h"

#include "platform/workbook/workbook_error.h"

#include <optional>
#include <system_error>

namespace workbook {

namespace {

// The text as NUL-terminated UTF-8 at the end of `out`: ASCII, the usual case, is copied
// without a conversion of its own.
void appendUtf8(std::string& out, QStringView text)
{
    const std::size_t start = out.size();
    out.resize(start + std::size_t(text.size()));
    char* at = out.data() + start;
    for (const QChar c : text) {
        if (c.unicode() >= 0x80) {
            out.resize(start);
            const QByteArray utf8 = text.toUtf8();
            out.append(utf8.constData(), std::size_t(utf8.size()));
            break;
        }
        *at++ = char(c.unicode());
    }
    out.push_back('\0');
}

// Why a batch could not be written, or nothing.
std::optional<QString> failureOf(const CellQueue::Write& write, const CellQueue::Batch& batch)
{
    try {
        write(batch);
        return std::nullopt;
    } catch (const error::Error& e) {
        return e.message().isEmpty() ? QStringLiteral("Cannot write the workbook's cells") : e.message();
    } catch (const std::exception& e) {
        return QStringLiteral("Cannot write the workbook's cells: %1").arg(QString::fromLocal8Bit(e.what()));
    }
}

void clear(CellQueue::Batch& batch)
{
    batch.cells.clear();
    batch.texts.clear();
}

} // namespace

CellQueue::CellQueue(Write write) : write_(std::move(write))
{
    filling_.cells.reserve(kBatchCells);
}

CellQueue::~CellQueue()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

void CellQueue::addText(int sheet, int row, int column, QStringView text)
{
    filling_.cells.push_back({Cell::Kind::Text, sheet, row, column, 0.0, filling_.texts.size()});
    appendUtf8(filling_.texts, text);
    added();
}

void CellQueue::addNumber(int sheet, int row, int column, double value)
{
    filling_.cells.push_back({Cell::Kind::Number, sheet, row, column, value, 0});
    added();
}

void CellQueue::addDateTime(int sheet, int row, int column, double value)
{
    filling_.cells.push_back({Cell::Kind::DateTime, sheet, row, column, value, 0});
    added();
}

void CellQueue::flush()
{
    if (!thread_.joinable()) {
        writeHere();
        return;
    }
    if (!filling_.cells.empty())
        handOver();
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return idle(); });
    throwFailure();
}

void CellQueue::added()
{
    if (filling_.cells.size() >= kBatchCells)
        handOver();
}

// The full batch to the writing thread (started with the first one), after waiting while two
// batches are queued; the next one is filled in the room of a written one.
void CellQueue::handOver()
{
    if (!thread_.joinable() && !startThread()) {
        writeHere(); // no thread to be had: the caller writes, as for a small workbook
        return;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_.size() < 2 || !failure_.isNull(); });
    throwFailure();
    waiting_.push_back(std::move(filling_));
    filling_ = Batch{};
    if (!spare_.empty()) {
        filling_ = std::move(spare_.back());
        spare_.pop_back();
    } else {
        filling_.cells.reserve(kBatchCells);
    }
    changed_.notify_all();
}

bool CellQueue::startThread()
{
    try {
        thread_ = std::thread([this] { run(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// A workbook smaller than a batch: written on the caller's thread.
void CellQueue::writeHere()
{
    throwFailure();
    if (filling_.cells.empty())
        return;
    const std::optional<QString> failure = failureOf(write_, filling_);
    clear(filling_);
    if (failure) {
        failure_ = *failure;
        throwFailure();
    }
}

void CellQueue::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (stopping_)
            return;
        Batch batch = std::move(waiting_.front());
        waiting_.pop_front();
        writing_ = true;
        const bool failed = !failure_.isNull();
        lock.unlock();
        const std::optional<QString> failure = failed ? std::nullopt : failureOf(write_, batch);
        clear(batch);
        lock.lock();
        writing_ = false;
        if (failure)
            failure_ = *failure;
        spare_.push_back(std::move(batch));
        changed_.notify_all();
    }
}

void CellQueue::throwFailure() const
{
    if (!failure_.isNull())
        throw WorkbookError(failure_);
}

} // namespace workbook
