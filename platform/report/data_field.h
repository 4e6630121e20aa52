#pragma once

#include "platform/report/report_export.h"

#include "platform/report/text_element.h"

namespace report {

class Pipeline;

// A field of the current row, formatted by its display format. Reads the pipeline of the
// report it prints in unless given its own.
class ERP_REPORT_EXPORT DataField : public TextElement {
public:
    explicit DataField(const QString& name = {}, const QString& field = {});

    const QString& field() const { return field_; }
    void setField(const QString& field) { field_ = field; }
    const QString& displayFormat() const { return displayFormat_; }
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }
    Pipeline* pipeline() const { return pipeline_; }
    void setPipeline(Pipeline* pipeline) { pipeline_ = pipeline; }

    QString text(LayoutContext& context) const override;
    QString sourceField() const override { return field_; }

protected:
    QVariant fieldValue(LayoutContext& context) const;

private:
    QString field_;
    QString displayFormat_;
    Pipeline* pipeline_ = nullptr;
};

} // namespace report
