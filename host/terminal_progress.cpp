#include "host/terminal_progress.h"

#include <QString>

#include <atomic>
#include <cstdio>
#include <unistd.h>

namespace host {

namespace {

// The token the signal handler cancels; one command runs at a time.
std::atomic<ui::Progress*> interrupted{nullptr};

void onInterrupt(int)
{
    if (ui::Progress* progress = interrupted.load())
        progress->cancel();
    // The next Ctrl+C is the default one: a stuck step can still be ended.
    std::signal(SIGINT, SIG_DFL);
}

} // namespace

TerminalProgress::TerminalProgress(QStringList& args)
{
    const bool quiet = args.removeAll(QStringLiteral("--quiet")) > 0;
    shown_ = !quiet && isatty(STDERR_FILENO);
    if (shown_) {
        progress_.setListener([this](int done, int total, const QString& label) {
            const QByteArray text = (total > 0 ? QStringLiteral("%1: %2/%3 (%4%)")
                                                     .arg(label).arg(done).arg(total).arg(done * 100 / total)
                                               : QStringLiteral("%1: %2").arg(label).arg(done))
                                        .toLocal8Bit();
            // Carriage return and clear to the end of the line: the line rewrites itself.
            std::fprintf(stderr, "\r%s\033[K", text.constData());
            std::fflush(stderr);
            lineOpen_ = true;
        });
    }
    interrupted.store(&progress_);
    struct sigaction action {};
    action.sa_handler = &onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, &previous_);
}

TerminalProgress::~TerminalProgress()
{
    finishLine();
    sigaction(SIGINT, &previous_, nullptr);
    interrupted.store(nullptr);
}

void TerminalProgress::finishLine()
{
    if (!lineOpen_)
        return;
    std::fputc('\n', stderr);
    std::fflush(stderr);
    lineOpen_ = false;
}

} // namespace host
