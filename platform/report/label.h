#pragma once

#include "platform/report/report_export.h"

#include "platform/report/text_element.h"

namespace report {

// Fixed text; events may change it (a caption set before printing).
class ERP_REPORT_EXPORT Label : public TextElement {
public:
    explicit Label(const QString& name = {}, const QString& text = {});
    const QString& caption() const { return caption_; }
    void setCaption(const QString& text) { caption_ = text; }
    QString text(LayoutContext& context) const override;

private:
    QString caption_;
};

} // namespace report
