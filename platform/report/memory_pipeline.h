/*
 * Pairs a list of field names with rows whose values stand in the same order, and moves a single
 * index over them. setData() loads both and rewinds; addRow() extends the table without moving the
 * index.
 */
#pragma once

#include "platform/report/report_export.h"

#include "platform/report/pipeline.h"

#include <QList>
#include <QStringList>
#include <QVariantList>

namespace report {

// Rows held in memory: tests, and reports fed from computed data.
class ERP_REPORT_EXPORT MemoryPipeline : public Pipeline {
public:
    MemoryPipeline() = default;
    MemoryPipeline(const QStringList& fields, const QList<QVariantList>& rows);

    void setData(const QStringList& fields, const QList<QVariantList>& rows);
    void addRow(const QVariantList& row) { rows_.append(row); }
    int rowCount() const { return int(rows_.size()); }
    int position() const { return row_; }

    void first() override { row_ = 0; }
    void next() override;
    bool eof() const override { return row_ >= rows_.size(); }
    QVariant value(const QString& field) const override;
    QVariant bookmark() const override;
    void gotoBookmark(const QVariant& bookmark) override;

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    // Equals the row count at the end, so a row added at that point becomes the current one.
    int row_ = 0;
};

} // namespace report
