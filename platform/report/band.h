#pragma once

#include "platform/report/report_export.h"

#include "platform/report/element_list.h"

#include <QString>

#include <functional>

namespace report {

class Report;

// A horizontal strip of the page with its elements. Its before-print event runs while the
// pipeline stands on the row the band prints; it may hide the band or change its elements.
class ERP_REPORT_EXPORT Band : public ElementList {
public:
    enum class Kind { Title, PageHeader, Detail, Summary, PageFooter, GroupHeader, GroupFooter };
    using Event = std::function<void(Band&)>;

    Band(Report& report, Kind kind, const QString& name = {});
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    Report& report() const { return *report_; }
    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    double height() const { return height_; }
    void setHeight(double mm) { height_ = mm; }
    // Grows with stretching content (memos, subreports, regions).
    bool canGrow() const { return canGrow_; }
    void setCanGrow(bool on) { canGrow_ = on; }
    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }

    void setBeforePrint(Event event) { beforePrint_ = std::move(event); }
    const Event& beforePrint() const { return beforePrint_; }

    // True when the band has anything to print (elements or a height).
    bool isUsed() const { return height_ > 0 || !elements().empty(); }

private:
    Report* report_;
    Kind kind_;
    QString name_;
    double height_ = 0;
    bool canGrow_ = false;
    bool visible_ = true;
    Event beforePrint_;
};

} // namespace report
