#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element.h"

#include <QImage>

namespace report {

// A picture stretched to fill its box (the aspect ratio is not kept). Prints nothing while it
// has no picture.
class ERP_REPORT_EXPORT Image : public Element {
public:
    explicit Image(const QString& name = {});

    const QImage& picture() const { return picture_; }
    void setPicture(const QImage& picture) { picture_ = picture; }

    Output layout(LayoutContext& context, double height) const override;

private:
    QImage picture_;
};

} // namespace report
