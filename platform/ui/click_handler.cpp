/*
 * Gives a button or action one replaceable click handler. install looks for a slot object among
 * the owner's children, creates and connects it on first use, and afterwards only swaps the stored
 * function, so the signal stays connected once. Being a child, the slot is deleted with its owner.
 */
#include "platform/ui/click_handler.h"

#include "platform/ui/application.h"

#include <QAbstractButton>
#include <QAction>

namespace ui {

namespace {

// Holds the handler as a child of the button, connected once to its click signal.
class ClickSlot : public QObject {
public:
    static constexpr const char* kName = "ui_click_slot";

    explicit ClickSlot(QObject* owner) : QObject(owner) { setObjectName(QLatin1String(kName)); }

    static ClickSlot* find(const QObject* owner)
    {
        return owner->findChild<ClickSlot*>(QLatin1String(kName), Qt::FindDirectChildrenOnly);
    }

    void run()
    {
        // A copy: the handler may replace itself while it runs.
        const NotifyEvent handler = handler_;
        // Handler and sender are both locals, so nothing of the slot is read once the handler has
        // started.
        QObject* sender = parent();
        if (handler)
            Application::dispatch([&] { handler(sender); });
    }

    NotifyEvent handler_;
};

template <typename Owner, typename Signal>
void install(Owner* owner, Signal signal, NotifyEvent handler)
{
    ClickSlot* slot = ClickSlot::find(owner);
    if (!slot) {
        slot = new ClickSlot(owner);
        QObject::connect(owner, signal, slot, [slot] { slot->run(); });
    }
    // An empty handler leaves the slot connected; run() then does nothing.
    slot->handler_ = std::move(handler);
}

NotifyEvent handlerOf(const QObject* owner)
{
    const ClickSlot* slot = owner ? ClickSlot::find(owner) : nullptr;
    // No owner or no slot yields an empty function, so callers must test the result before calling
    // it.
    return slot ? slot->handler_ : NotifyEvent();
}

} // namespace

void setOnClick(QAbstractButton* button, NotifyEvent handler)
{
    install(button, &QAbstractButton::clicked, std::move(handler));
}

void setOnClick(QAction* action, NotifyEvent handler)
{
    install(action, &QAction::triggered, std::move(handler));
}

NotifyEvent onClick(const QAbstractButton* button)
{
    return handlerOf(button);
}

NotifyEvent onClick(const QAction* action)
{
    return handlerOf(action);
}

} // namespace ui
