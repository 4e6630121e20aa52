#pragma once

#include "platform/report/report_export.h"

#include "platform/report/data_field.h"

#include <QStringList>

namespace report {

// Several lines of text, wrapped to the box, empty lines kept; the band grows to show them
// all and may break between lines at a page end. Shows its own lines, or a field when one is
// set.
class ERP_REPORT_EXPORT Memo : public DataField {
public:
    explicit Memo(const QString& name = {});
    const QStringList& lines() const { return lines_; }
    void setLines(const QStringList& lines) { lines_ = lines; }
    QString text(LayoutContext& context) const override;

private:
    QStringList lines_;
};

} // namespace report
