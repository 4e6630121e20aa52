#pragma once

#include "platform/report/report_export.h"

#include "platform/report/text_element.h"

namespace report {

// Page number, or the date and time the print run started.
class ERP_REPORT_EXPORT SystemVariable : public TextElement {
public:
    enum class Kind { PageNumber, PrintDate, PrintTime, PrintDateTime };

    explicit SystemVariable(const QString& name = {}, Kind kind = Kind::PageNumber);

    Kind kind() const { return kind_; }
    void setKind(Kind kind) { kind_ = kind; }
    // Date and time format; empty: the short date, "hh:nn:ss", or both.
    void setDisplayFormat(const QString& format) { displayFormat_ = format; }

    QString text(LayoutContext& context) const override;

    // Stands for the page number in laid-out text until the page is known.
    static QString pageNumberMarker();

private:
    Kind kind_;
    QString displayFormat_;
};

} // namespace report
