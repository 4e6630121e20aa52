#pragma once

#include "platform/ui/progress.h"

#include <QStringList>

#include <csignal>

namespace host {

// A command's progress on the command line. While it lives, the work's progress is one line on
// standard error that rewrites itself, only when standard error is a terminal and --quiet was
// not given; Ctrl+C cancels the work (the producer stops with ui::Abort and runs the same
// clean-up as a cancel from a window), and a second Ctrl+C ends the program at once.
//
//   host::TerminalProgress progress(args); // takes --quiet out of args
//   work(&progress.progress());
class TerminalProgress {
public:
    explicit TerminalProgress(QStringList& args);
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    ui::Progress& progress() { return progress_; }
    bool shown() const { return shown_; }
    // Ends the line (when one was written), so that what the command prints next starts clean.
    void finishLine();

    // Exit code of a command stopped by Ctrl+C or a cancel, as shells report SIGINT.
    static constexpr int exitInterrupted = 130;

private:
    ui::Progress progress_;
    bool shown_ = false;
    bool lineOpen_ = false;
    struct sigaction previous_ {};
};

} // namespace host
