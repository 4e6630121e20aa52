#pragma once

#include <QPoint>
#include <QString>

#include <functional>
#include <type_traits>

class QWidget;

namespace testsupport {

// A person at the X display the window tests run on (scripts/x_display.sh): keys and clicks go
// through the display server (xdotool's XTEST), so they arrive as a person's do, with their
// native key codes, to the window that has the focus, into whatever event loop runs then (a
// modal dialog's own included).
//
// The person's steps run on a thread of their own (drive()) while the program's thread serves
// the windows; everything about widgets is asked on the program's thread (gui()), so a step may
// open a modal window and go on with the next step while that window's loop runs.
class XDisplay {
public:
    // Runs `steps` on a thread of its own while this (the program's) thread serves the windows.
    // When the steps end (or fail), the modal windows still open are closed so that this returns;
    // the steps are bounded by `timeoutMs`, after which they fail.
    static void drive(const std::function<void(XDisplay&)>& steps, int timeoutMs = 180000);

    // Runs `question` on the program's thread and returns its answer.
    template <class F>
    auto gui(F&& question) -> decltype(question())
    {
        if constexpr (std::is_void_v<decltype(question())>) {
            onProgramThread([&] { question(); });
        } else {
            decltype(question()) answer{};
            onProgramThread([&] { answer = question(); });
            return answer;
        }
    }

    // Types `text` into the window that has the focus, key by key.
    void type(const QString& text);
    // Presses a key or a combination, xdotool's names: "ctrl+n", "Return", "Escape", "Next".
    void key(const QString& combination);
    // Moves the pointer to the widget's centre (or to `at`, in its coordinates) and clicks.
    void click(QWidget* widget);
    void click(QWidget* widget, QPoint at);
    // Raises the window and gives it the keyboard focus, as a click on its title bar does.
    void activate(QWidget* window);

    // The visible top-level window whose title contains `title`, once it has the focus; null
    // (a failure) when none shows within the time.
    QWidget* waitForWindow(const QString& title, int timeoutMs = 20000);
    // Waits until `condition` (asked on the program's thread) holds; false when it did not in time.
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000);
    // Lets the program's thread serve its windows for a while (repaints, timers).
    void pause(int ms);

    // The window as the display shows it (what overlaps it included), in
    // build/test-output/<name>.png; the path, empty when it could not be taken.
    QString screenshot(QWidget* window, const QString& name);

private:
    void onProgramThread(const std::function<void()>& work);
    void xdotool(const QStringList& arguments);
};

} // namespace testsupport
