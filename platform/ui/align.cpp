/*
 * Docks child widgets to the edges of their parent. setAlign stores the choice as a dynamic
 * property of the control, registers the control with a layouter that lives as a child of the
 * parent, and places the children at once. The layouter repeats the placement from its event
 * filter, reading each choice back through alignOf.
 */
#include "platform/ui/align.h"

#include <QEvent>
#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <vector>

namespace ui {

namespace {

constexpr const char* kAlignProperty = "ui_align";

// One per parent: places its aligned children whenever the parent is resized or shown.
class AlignLayouter : public QObject {
public:
    static constexpr const char* kName = "ui_align_layouter";

    explicit AlignLayouter(QWidget* parent) : QObject(parent), parent_(parent)
    {
        setObjectName(QLatin1String(kName));
        parent->installEventFilter(this);
    }

    static AlignLayouter* of(QWidget* parent)
    {
        // The class has no Q_OBJECT, so its type alone does not set it apart from a plain QObject;
        // the object name identifies it.
        auto* layouter = parent->findChild<AlignLayouter*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
        return layouter ? layouter : new AlignLayouter(parent);
    }

    void add(QWidget* control)
    {
        // A control aligned again keeps its first position in the order.
        for (const auto& c : controls_)
            if (c == control)
                return;
        controls_.emplace_back(control);
    }

    void place()
    {
        // The area not yet claimed; each edge control cuts its strip off. In a 200 by 100 area, a
        // top control 20 high leaves 80, the height a following left control gets.
        QRect free = parent_->contentsRect();
        for (const auto& control : controls_) {
            if (!control || control->isHidden())
                continue;
            switch (alignOf(control)) {
            case Align::Top:
                control->setGeometry(free.left(), free.top(), free.width(), control->height());
                free.setTop(free.top() + control->height());
                break;
            case Align::Bottom:
                // QRect::bottom() is the last row inside, hence the + 1: with bottom 99 and height
                // 20 the control starts at 80 and the free area then ends at 79.
                control->setGeometry(free.left(), free.bottom() + 1 - control->height(), free.width(),
                                     control->height());
                free.setBottom(free.bottom() - control->height());
                break;
            case Align::Left:
                control->setGeometry(free.left(), free.top(), control->width(), free.height());
                free.setLeft(free.left() + control->width());
                break;
            case Align::Right:
                control->setGeometry(free.right() + 1 - control->width(), free.top(), control->width(),
                                     free.height());
                free.setRight(free.right() - control->width());
                break;
            case Align::Client:
            case Align::None:
                break;
            }
        }
        // Client controls wait for a second pass because edge controls added after them still
        // reduce the area.
        for (const auto& control : controls_)
            if (control && !control->isHidden() && alignOf(control) == Align::Client)
                control->setGeometry(free);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
            place();
        // Returning false lets the parent process the event as well.
        return false;
    }

private:
    QWidget* parent_;
    std::vector<QPointer<QWidget>> controls_;
};

} // namespace

void setAlign(QWidget* control, Align align)
{
    if (!control)
        return;
    control->setProperty(kAlignProperty, int(align));
    QWidget* parent = control->parentWidget();
    if (!parent)
        return;
    AlignLayouter* layouter = AlignLayouter::of(parent);
    layouter->add(control);
    layouter->place();
}

Align alignOf(const QWidget* control)
{
    const QVariant value = control ? control->property(kAlignProperty) : QVariant();
    return value.isValid() ? Align(value.toInt()) : Align::None;
}

} // namespace ui
