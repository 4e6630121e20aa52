#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element.h"

#include <memory>

namespace report {

class Report;

// A child report printed inside a band: its title, details (over its own pipeline) and
// summary, stacked at the element's place; the band grows to hold them. Kept together, it
// moves whole to the next page when it does not fit on this one (unless it is taller than a
// page).
class ERP_REPORT_EXPORT SubReport : public Element {
public:
    explicit SubReport(const QString& name = {});
    ~SubReport() override;

    Report& report() { return *report_; }
    const Report& report() const { return *report_; }
    bool keepTogether() const { return keepTogether_; }
    void setKeepTogether(bool on) { keepTogether_ = on; }

    Output layout(LayoutContext& context, double height) const override;

private:
    std::unique_ptr<Report> report_;
    bool keepTogether_ = false;
};

} // namespace report
