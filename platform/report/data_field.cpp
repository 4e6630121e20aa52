/*
 * Reads a named field from the current row of a pipeline and turns it into text through the
 * display format.
 */
#include "platform/report/data_field.h"

#include "platform/report/pipeline.h"
#include "platform/report/report_error.h"
#include "platform/report/value_format.h"

namespace report {

DataField::DataField(const QString& name, const QString& field) : TextElement(name), field_(field) {}

QVariant DataField::fieldValue(LayoutContext& context) const
{
    // The field's own pipeline wins over the one in the context.
    Pipeline* source = pipeline_ ? pipeline_ : context.pipeline;
    if (!source)
        throw ReportError(QStringLiteral("%1: no data pipeline for field '%2'").arg(name(), field_), error::Kind::NotFound);
    // Past the last row the value is invalid, which CalcField::accumulate skips.
    if (source->eof())
        return {};
    return source->value(field_);
}

QString DataField::text(LayoutContext& context) const
{
    return formatValue(fieldValue(context), displayFormat_);
}

} // namespace report
