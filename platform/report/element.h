#pragma once

#include "platform/report/report_export.h"

#include "platform/report/layout_context.h"
#include "platform/report/output.h"

#include <QString>

#include <functional>

namespace report {

class Band;

// Something a band prints, placed in millimetres from the band's top left corner. Events may
// change visibility, tags and content between rows.
class ERP_REPORT_EXPORT Element {
public:
    explicit Element(const QString& name = {});
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    const QString& name() const { return name_; }

    // Width or height 0: taken from the content (one text line, the text's width).
    void setGeometry(double left, double top, double width = 0, double height = 0);
    double left() const { return left_; }
    double top() const { return top_; }
    double width() const { return width_; }
    double height() const { return height_; }
    void setLeft(double v) { left_ = v; }
    void setTop(double v) { top_ = v; }
    void setWidth(double v) { width_ = v; }
    void setHeight(double v) { height_ = v; }
    // Height the element has before anything stretches it.
    virtual double designHeight() const { return height_; }

    bool isVisible() const { return visible_; }
    void setVisible(bool visible) { visible_ = visible; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // Placed below `sibling` whatever that one's printed height, keeping the designed gap.
    // The sibling must come earlier in the same band or region.
    Element* placedAfter() const { return after_; }
    void setPlaceAfter(Element* sibling) { after_ = sibling; }
    // Grows with the band or region that holds it (vertical rules, frames).
    bool stretchesWithParent() const { return stretchWithParent_; }
    void setStretchWithParent(bool on) { stretchWithParent_ = on; }

    // Lays the element out for the current row: items relative to the element's top, x in the
    // band's coordinates. `height` is the height to fill (the design height unless stretched).
    virtual Output layout(LayoutContext& context, double height) const = 0;

    // Elements held inside this one (regions); subreports keep theirs to their own report.
    virtual void forEachChild(const std::function<void(Element&)>& visit) { (void)visit; }

private:
    QString name_;
    double left_ = 0;
    double top_ = 0;
    double width_ = 0;
    double height_ = 0;
    bool visible_ = true;
    int tag_ = 0;
    Element* after_ = nullptr;
    bool stretchWithParent_ = false;
};

} // namespace report
