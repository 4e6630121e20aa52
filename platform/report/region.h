#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element.h"
#include "platform/report/element_list.h"

#include <QColor>

namespace report {

// A container of elements laid out like a small band at the region's position; it grows with
// its content and can be placed after a sibling as a whole.
class ERP_REPORT_EXPORT Region : public Element, public ElementList {
public:
    explicit Region(const QString& name = {});
    void setBorder(const QColor& color, double weight = 0.75) // invalid colour: none (default)
    {
        border_ = color;
        borderWeight_ = weight;
    }

    Output layout(LayoutContext& context, double height) const override;
    void forEachChild(const std::function<void(Element&)>& visit) override;

private:
    QColor border_;
    double borderWeight_ = 0.75;
};

} // namespace report
