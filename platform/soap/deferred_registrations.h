#pragma once

#include "platform/soap/soap_export.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace soap {

// Registrations a unit has asked for but that have not been made yet. A library that registers a
// large catalogue at load hands its registrations over here instead; the registries make them,
// in the order they were handed over, the first time anything registers, looks up or removes,
// so whoever reads a registry finds exactly what an immediate registration would have left there.
// A program that never uses the registries never pays for them.
class ERP_SOAP_EXPORT DeferredRegistrations {
public:
    static DeferredRegistrations& instance();

    // Queues the owner's registration after those queued before.
    void defer(const void* owner, std::function<void()> registration);
    // Drops the owner's registration when it has not run yet; true when it was dropped.
    bool cancel(const void* owner);
    bool isPending(const void* owner) const;
    // Runs every queued registration, in order, each once. A registration that fails is dropped
    // and its exception goes on; the later ones stay queued. Called again from inside a
    // registration it does nothing; another thread waits until the queue has run.
    void runPending();

private:
    struct Entry {
        const void* owner;
        std::function<void()> registration;
    };
    mutable std::recursive_mutex mutex_;
    std::vector<Entry> queue_;
    bool running_ = false;         // the queue is being run (on the thread holding the mutex)
    std::atomic<bool> any_{false}; // something is queued or running
};

} // namespace soap
