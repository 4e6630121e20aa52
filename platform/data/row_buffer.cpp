#include "platform/data/row_buffer.h"

#include "platform/error/database_error.h"

#include <iterator>
#include <utility>

namespace data {

void RowBuffer::setColumns(int columns)
{
    if (rows_ != 0 && columns != columns_)
        throw DatabaseError(QStringLiteral("The width of a row buffer that holds rows cannot change"),
                            error::Kind::InvalidState);
    columns_ = columns;
}

void RowBuffer::appendRow(const QVariantList& row)
{
    for (int c = 0; c < columns_; ++c)
        values_.push_back(row.value(c));
    ++rows_;
}

void RowBuffer::appendRows(RowBuffer&& other)
{
    if (other.isEmpty())
        return;
    setColumns(other.columns_);
    if (values_.empty())
        values_ = std::move(other.values_);
    else
        values_.insert(values_.end(), std::make_move_iterator(other.values_.begin()),
                       std::make_move_iterator(other.values_.end()));
    rows_ += other.rows_;
    other.clear();
}

QVariantList RowBuffer::row(int row) const
{
    const auto first = values_.begin() + std::ptrdiff_t(row) * columns_;
    return QVariantList(first, first + columns_);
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

void RowBuffer::clear()
{
    values_.clear();
    rows_ = 0;
}

} // namespace data
