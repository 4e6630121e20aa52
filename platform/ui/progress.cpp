/*
 * Counts units of work, reports them to the listener and turns a pending cancel into ui::Abort.
 */
#include "platform/ui/progress.h"

#include "platform/ui/abort.h"

namespace ui {

void Progress::start(int total, const QString& label)
{
    total_ = total < 0 ? 0 : total;
    done_ = 0;
    label_ = label;
    if (listener_)
        listener_(done_, total_, label_);
    // start() leaves the cancel flag set, so a cancel from an earlier stage stops the next one
    // here.
    check();
}

void Progress::step(int units)
{
    advance(units);
    check();
}

void Progress::advance(int units)
{
    done_ += units;
    if (listener_)
        listener_(done_, total_, label_);
}

void Progress::check() const
{
    if (cancelled())
        ui::abort();
}

} // namespace ui
