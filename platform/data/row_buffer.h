#pragma once

#include "platform/data/data_export.h"

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace data {

// The rows of one result held flat: the values of kBlockRows rows at a time in one array, row by
// row, so that a result costs an array per block of rows instead of a list per row, and growing
// never copies what was read. A reader appends the values of a row one by one and closes it
// with endRow().
// A reader that goes through a long result once can let go of the blocks behind it (dropBefore).
class ERP_DATA_EXPORT RowBuffer {
public:
    explicit RowBuffer(int columns = 0) : columns_(columns) {}

    int columns() const { return columns_; }
    // Sets the width of the rows to come; the buffer must be empty.
    void setColumns(int columns);
    int rowCount() const { return rows_; }
    bool isEmpty() const { return rows_ == 0; }
    // The first row whose values are held: rows before it were let go (dropBefore). Row numbers
    // stay those of the whole result.
    int firstHeld() const { return int(dropped_ << kBlockShift); }
    bool holds(int row) const { return row >= firstHeld() && row < rows_; }
    // Lets go of the values of every whole block of rows before `row`; the last block stays.
    void dropBefore(int row);

    static constexpr int kBlockShift = 8;
    static constexpr int kBlockRows = 1 << kBlockShift;

    void append(QVariant&& value) { room().emplace_back(std::move(value)); }
    void append(const QVariant& value) { room().push_back(value); }
    void endRow() { ++rows_; }
    void appendRow(const QVariantList& row); // a row of exactly columns() values
    // Moves every row of `other` (of the same width) to the end of this buffer.
    void appendRows(RowBuffer&& other);

    const QVariant& at(int row, int column) const { return blocks_[blockOf(row)][offset(row, column)]; }
    QVariant& at(int row, int column) { return blocks_[blockOf(row)][offset(row, column)]; }
    QVariantList row(int row) const;
    void setRow(int row, const QVariantList& values); // values of exactly columns()
    // The rows as one list each, for callers that read a result row by row.
    void moveRowsTo(QList<QVariantList>& rows);

    void clear();

private:
    static size_t blockOf(int row) { return size_t(row) >> kBlockShift; }
    size_t offset(int row, int column) const
    {
        return size_t(row & (kBlockRows - 1)) * size_t(columns_) + size_t(column);
    }
    // The block the next value goes to, with room for it.
    std::vector<QVariant>& room();

    int columns_ = 0;
    int rows_ = 0;
    // Every block but the last holds kBlockRows rows.
    std::vector<std::vector<QVariant>> blocks_;
    size_t dropped_ = 0; // the leading blocks let go, now empty
};

} // namespace data
