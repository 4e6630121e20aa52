#pragma once

#include "platform/ui/ui_export.h"

#include <QString>

#include <atomic>
#include <functional>

namespace ui {

// Progress of one long piece of work and the wish to stop it: one token that every producer
// (report pages, matrix pages, database rows) and every caller (a progress dialog, a terminal
// line, a test) shares.
//
// The owner calls start() before the work; the producer calls step() after each unit it finished; step() tells the listener and then,
// if cancel() was called, throws ui::Abort, so the producer stops where it stands and its
// usual clean-up (catch, destructors) runs. cancel() only stores a flag: it is safe from a
// listener, a dialog's button or a signal handler.
class ERP_UI_EXPORT Progress {
public:
    // done units of total (0 when the total is not known), and what is being done.
    using Listener = std::function<void(int done, int total, const QString& label)>;

    Progress() = default;
    explicit Progress(Listener listener) : listener_(std::move(listener)) {}
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void setListener(Listener listener) { listener_ = std::move(listener); }
    // Starts a stage: resets the count and tells the listener (0 of total).
    void start(int total, const QString& label = {});
    // One more unit done (or `units`); throws ui::Abort when cancelled.
    void step(int units = 1);
    // Counts and tells without stopping: for the last unit, which clean-up code reports.
    void advance(int units = 1);
    // Throws ui::Abort when cancelled, without counting.
    void check() const;

    void cancel() { cancelled_.store(true, std::memory_order_relaxed); }
    bool cancelled() const { return cancelled_.load(std::memory_order_relaxed); }

    int done() const { return done_; }
    int total() const { return total_; }
    const QString& label() const { return label_; }

private:
    Listener listener_;
    std::atomic<bool> cancelled_{false};
    int done_ = 0;
    int total_ = 0;
    QString label_;
};

} // namespace ui
