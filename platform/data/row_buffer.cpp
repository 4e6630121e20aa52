#include "platform/data/row_buffer.h"

#include "platform/error/database_error.h"

#include <algorithm>
#include <utility>

namespace data {

void RowBuffer::setColumns(int columns)
{
    if (rows_ != 0 && columns != columns_)
        throw DatabaseError(QStringLiteral("The width of a row buffer that holds rows cannot change"),
                            error::Kind::InvalidState);
    columns_ = columns;
}

std::vector<QVariant>& RowBuffer::room()
{
    const size_t full = size_t(kBlockRows) * size_t(columns_);
    if (blocks_.empty() || blocks_.back().size() == full)
        blocks_.emplace_back();
    std::vector<QVariant>& block = blocks_.back();
    // A small result takes what it needs, its first block growing to its full size at most; a
    // result past its first block is long, and each further block takes its full size at once
    // rather than moving its values as it grows.
    if (block.size() == block.capacity())
        block.reserve(blocks_.size() > 1 ? full : std::min(full, std::max(size_t(columns_) * 4, block.capacity() * 2)));
    return block;
}

void RowBuffer::appendRow(const QVariantList& row)
{
    for (int c = 0; c < columns_; ++c)
        append(row.value(c));
    endRow();
}

void RowBuffer::appendRows(RowBuffer&& other)
{
    if (other.isEmpty())
        return;
    setColumns(other.columns_);
    for (int r = 0; r < other.rows_; ++r) {
        for (int c = 0; c < columns_; ++c)
            append(std::move(other.at(r, c)));
        endRow();
    }
    other.clear();
}

QVariantList RowBuffer::row(int row) const
{
    QVariantList values;
    values.reserve(columns_);
    for (int c = 0; c < columns_; ++c)
        values.append(at(row, c));
    return values;
}

void RowBuffer::setRow(int row, const QVariantList& values)
{
    for (int c = 0; c < columns_; ++c)
        at(row, c) = values.value(c);
}

void RowBuffer::moveRowsTo(QList<QVariantList>& rows)
{
    rows.reserve(rows.size() + rows_);
    for (int r = 0; r < rows_; ++r) {
        QVariantList one;
        one.reserve(columns_);
        for (int c = 0; c < columns_; ++c)
            one.append(std::move(at(r, c)));
        rows.append(std::move(one));
    }
    clear();
}

void RowBuffer::dropBefore(int row)
{
    const size_t before = std::min(blockOf(std::max(row, 0)), blocks_.empty() ? 0 : blocks_.size() - 1);
    for (; dropped_ < before; ++dropped_)
        std::vector<QVariant>().swap(blocks_[dropped_]);
}

void RowBuffer::clear()
{
    blocks_.clear();
    rows_ = 0;
    dropped_ = 0;
}

} // namespace data
