#pragma once

#include "platform/data/data_export.h"

#include <QList>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace data {

// The rows of one result held flat: the values of row r are at r * columns + c of one array, so
// a result of many rows costs one growing block instead of a list per row. A reader appends the
// values of a row one by one and closes it with endRow().
class ERP_DATA_EXPORT RowBuffer {
public:
    explicit RowBuffer(int columns = 0) : columns_(columns) {}

    int columns() const { return columns_; }
    // Sets the width of the rows to come; the buffer must be empty.
    void setColumns(int columns);
    int rowCount() const { return rows_; }
    bool isEmpty() const { return rows_ == 0; }

    void reserveRows(int rows) { values_.reserve(size_t(rows) * size_t(columns_)); }
    void append(QVariant&& value) { values_.emplace_back(std::move(value)); }
    void append(const QVariant& value) { values_.push_back(value); }
    void endRow() { ++rows_; }
    void appendRow(const QVariantList& row); // a row of exactly columns() values
    // Moves every row of `other` (of the same width) to the end of this buffer.
    void appendRows(RowBuffer&& other);

    const QVariant& at(int row, int column) const { return values_[size_t(row) * size_t(columns_) + size_t(column)]; }
    QVariant& at(int row, int column) { return values_[size_t(row) * size_t(columns_) + size_t(column)]; }
    QVariantList row(int row) const;
    void setRow(int row, const QVariantList& values); // values of exactly columns()
    // The rows as one list each, for callers that read a result row by row.
    void moveRowsTo(QList<QVariantList>& rows);

    void clear();

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<QVariant> values_;
};

} // namespace data
