/*
 * Keeps running figures over a report's rows: accumulate takes in one row, result reads the figure
 * so far and text formats it. A reset has to precede each new run of rows, because a count_ of
 * zero is what tells accumulate that the next value is the first.
 */
#include "platform/report/calc_field.h"

#include "platform/report/value_format.h"

#include <algorithm>

namespace report {

CalcField::CalcField(const QString& name, const QString& field, Kind kind) : DataField(name, field), kind_(kind)
{
    setAlignment(Qt::AlignRight);
}

void CalcField::reset()
{
    total_ = minimum_ = maximum_ = 0;
    count_ = 0;
}

void CalcField::accumulate(LayoutContext& context)
{
    // Count takes in each row without reading the field, so rows with a null count too.
    if (kind_ == Kind::Count) {
        ++count_;
        return;
    }
    const QVariant v = fieldValue(context);
    if (!v.isValid() || v.isNull())
        return;
    const double x = v.toDouble();
    // The first value replaces the zero left by reset: 5 then 8 gives a minimum of 5, not 0.
    minimum_ = count_ == 0 ? x : std::min(minimum_, x);
    maximum_ = count_ == 0 ? x : std::max(maximum_, x);
    total_ += x;
    ++count_;
}

double CalcField::result() const
{
    switch (kind_) {
    case Kind::Sum: return total_;
    case Kind::Count: return count_;
    case Kind::Minimum: return minimum_;
    case Kind::Maximum: return maximum_;
    // Nulls were not counted, so 10, null, 20 averages 15.
    case Kind::Average: return count_ ? total_ / count_ : 0.0;
    }
    return 0.0;
}

QString CalcField::text(LayoutContext&) const
{
    return formatValue(QVariant(result()), displayFormat());
}

} // namespace report
