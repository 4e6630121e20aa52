#pragma once

#include "platform/report/report_export.h"

#include "platform/report/band.h"

#include <QString>

#include <functional>
#include <memory>

namespace report {

class Pipeline;
class Report;

// Rows with the same value of a field, with a header before them and a footer after them.
class ERP_REPORT_EXPORT Group {
public:
    Group(Report& report, const QString& name, const QString& breakField);

    const QString& name() const { return name_; }
    const QString& breakField() const { return breakField_; }
    void setBreakField(const QString& field) { breakField_ = field; }

    // Each group starts on a new page.
    bool newPage() const { return newPage_; }
    void setNewPage(bool on) { newPage_ = on; }
    // The whole group moves to the next page when it does not fit on the rest of this one
    // but fits on a page of its own.
    bool keepTogether() const { return keepTogether_; }
    void setKeepTogether(bool on) { keepTogether_ = on; }

    // The text of the group's outline entry, read from the row that starts the group; without
    // it the entry shows the break field's value.
    using OutlineText = std::function<QString(const Pipeline& row)>;
    const OutlineText& outlineText() const { return outlineText_; }
    void setOutlineText(OutlineText text) { outlineText_ = std::move(text); }

    Band& header() { return *header_; }
    Band& footer() { return *footer_; }
    const Band& header() const { return *header_; }
    const Band& footer() const { return *footer_; }

private:
    QString name_;
    QString breakField_;
    bool newPage_ = false;
    bool keepTogether_ = false;
    OutlineText outlineText_;
    std::unique_ptr<Band> header_;
    std::unique_ptr<Band> footer_;
};

} // namespace report
