#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element.h"

#include <QColor>

namespace report {

// A rectangle with an optional fill and outline.
class ERP_REPORT_EXPORT Shape : public Element {
public:
    explicit Shape(const QString& name = {});

    void setFill(const QColor& color) { fill_ = color; }    // invalid: not filled
    void setPen(const QColor& color, double weight = 0.75) // invalid colour: no outline
    {
        pen_ = color;
        penWeight_ = weight;
    }
    QColor fill() const { return fill_; }

    Output layout(LayoutContext& context, double height) const override;

private:
    QColor fill_ = Qt::white;
    QColor pen_ = Qt::black;
    double penWeight_ = 0.75;
};

} // namespace report
