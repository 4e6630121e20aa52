#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element.h"

#include <QColor>

namespace report {

// A rule along the top (horizontal) or the left edge (vertical) of its box.
class ERP_REPORT_EXPORT Line : public Element {
public:
    enum class Orientation { Horizontal, Vertical };

    explicit Line(const QString& name = {}, Orientation orientation = Orientation::Horizontal);

    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation o) { orientation_ = o; }
    double weight() const { return weight_; }
    void setWeight(double points) { weight_ = points; }
    void setColor(const QColor& color) { color_ = color; }

    Output layout(LayoutContext& context, double height) const override;

private:
    Orientation orientation_;
    double weight_ = 0.75;
    QColor color_ = Qt::black;
};

} // namespace report
