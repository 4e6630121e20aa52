#pragma once

#include "platform/report/report_export.h"

#include "platform/report/data_field.h"

namespace report {

class Group;

// A running calculation over the rows of its report (a subreport's rows for a subreport's
// element): sum, count, minimum, maximum or average of a field, restarted with each run of
// the report or, when given a group, with each new group.
class ERP_REPORT_EXPORT CalcField : public DataField {
public:
    enum class Kind { Sum, Count, Minimum, Maximum, Average };

    explicit CalcField(const QString& name = {}, const QString& field = {}, Kind kind = Kind::Sum);

    Kind kind() const { return kind_; }
    void setKind(Kind kind) { kind_ = kind; }
    const Group* resetGroup() const { return resetGroup_; }
    void setResetGroup(const Group* group) { resetGroup_ = group; }

    void reset();
    void accumulate(LayoutContext& context);
    double result() const;

    QString text(LayoutContext& context) const override;

private:
    Kind kind_;
    const Group* resetGroup_ = nullptr;
    double total_ = 0;
    double minimum_ = 0;
    double maximum_ = 0;
    int count_ = 0;
};

} // namespace report
