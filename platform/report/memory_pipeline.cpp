/*
 * Walks the rows with one index, row_, that runs from 0 to the row count. The count itself means
 * the end, and stepping, reading and bookmarks keep to that limit.
 */
#include "platform/report/memory_pipeline.h"

#include "platform/report/report_error.h"

#include <algorithm>

namespace report {

MemoryPipeline::MemoryPipeline(const QStringList& fields, const QList<QVariantList>& rows)
{
    setData(fields, rows);
}

void MemoryPipeline::setData(const QStringList& fields, const QList<QVariantList>& rows)
{
    fields_ = fields;
    rows_ = rows;
    row_ = 0;
}

void MemoryPipeline::next()
{
    if (row_ < rows_.size())
        ++row_;
}

QVariant MemoryPipeline::value(const QString& field) const
{
    qsizetype column = -1;
    for (qsizetype i = 0; i < fields_.size() && column < 0; ++i)
        if (fields_[i].compare(field, Qt::CaseInsensitive) == 0)
            column = i;
    // An unknown field fails even past the last row, so a misspelt name shows up without data too.
    if (column < 0)
        throw ReportError(QStringLiteral("Field '%1' not found").arg(field), error::Kind::NotFound);
    if (eof())
        return {};
    return rows_[row_].value(column);
}

QVariant MemoryPipeline::bookmark() const { return QVariant(row_); }

void MemoryPipeline::gotoBookmark(const QVariant& bookmark)
{
    // An invalid bookmark leaves the position alone; with 3 rows, a bookmark of 7 lands on 3, the
    // end.
    if (bookmark.isValid())
        row_ = std::clamp(bookmark.toInt(), 0, int(rows_.size()));
}

} // namespace report
