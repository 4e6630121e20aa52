#include "platform/soap/deferred_registrations.h"

#include <algorithm>

namespace soap {

DeferredRegistrations& DeferredRegistrations::instance()
{
    static DeferredRegistrations* registrations = new DeferredRegistrations; // outlives every unit
    return *registrations;
}

void DeferredRegistrations::defer(const void* owner, std::function<void()> registration)
{
    std::lock_guard lock(mutex_);
    queue_.push_back({owner, std::move(registration)});
    any_ = true;
}

bool DeferredRegistrations::cancel(const void* owner)
{
    std::lock_guard lock(mutex_);
    const auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.owner == owner; });
    if (it == queue_.end())
        return false;
    queue_.erase(it);
    if (!running_)
        any_ = !queue_.empty();
    return true;
}

bool DeferredRegistrations::isPending(const void* owner) const
{
    std::lock_guard lock(mutex_);
    return std::any_of(queue_.begin(), queue_.end(), [&](const Entry& e) { return e.owner == owner; });
}

void DeferredRegistrations::runPending()
{
    if (!any_)
        return;
    // Held while the queue runs: the registrations' own calls into the registries come back here
    // on this thread and find the queue taken; other threads wait for the whole of it.
    std::lock_guard lock(mutex_);
    if (running_)
        return;
    running_ = true;
    struct Done {
        DeferredRegistrations& d;
        ~Done()
        {
            d.running_ = false;
            d.any_ = !d.queue_.empty();
        }
    } done{*this};
    while (!queue_.empty()) {
        Entry next = std::move(queue_.front());
        queue_.erase(queue_.begin());
        next.registration();
    }
}

} // namespace soap
