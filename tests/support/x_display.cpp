/*
 * Plays a user at an X display while the program's own thread keeps serving its windows. drive()
 * starts the steps on a second thread and runs an event loop on the first; input goes out through
 * xdotool, and questions about widgets are passed to the program's thread, with the asking thread
 * blocked until the answer is there. An atomic flag set at the end of the steps tells a timer to
 * close leftover modal windows and leave the loop.
 */
#include "tests/support/x_display.h"

#include "tests/support/temp_dir.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QPixmap>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace testsupport {

namespace {

constexpr int kToolTimeoutMs = 15000;

// Closes the modal window on top (a dialog is rejected, as Esc does); whether there was one.
bool closeTopModal()
{
    // The false result is what tells drive() that no modal window is left and its loop may end.
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal)
        return false;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    return true;
}

// winId() creates the native window if there is none yet, so callers ask for it on the program's
// thread through gui().
QString hexId(QWidget* window) { return QStringLiteral("0x%1").arg(quint64(window->winId()), 0, 16); }

} // namespace

void XDisplay::drive(const std::function<void(XDisplay&)>& steps, int timeoutMs)
{
    // The offscreen platform has no windows that xdotool could reach, so the steps are not started
    // at all there.
    if (qgetenv("QT_QPA_PLATFORM") != "xcb" || qEnvironmentVariableIsEmpty("DISPLAY")) {
        ADD_FAILURE() << "not on an X display: run through scripts/x_display.sh run";
        return;
    }
    std::atomic<bool> done{false};
    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    // The program's side: serves the windows until the steps end, then closes what modal
    // windows they left open, so that every loop above this one returns.
    QTimer watch;
    watch.setInterval(50);
    // A modal window opened by a step runs a nested event loop, and the timer fires in that one
    // too. Once the steps are done, each tick closes one modal window, and the first tick that
    // finds none quits the outer loop.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!done && clock.elapsed() > timeoutMs) {
            std::fprintf(stderr, "x_display: the steps did not end within %d ms\n", timeoutMs);
            std::fflush(stderr);
            // A running thread cannot be stopped from outside, and joining it could block for
            // good, so a timeout ends the whole test process.
            std::abort();
        }
        if (done && !closeTopModal())
            loop.quit();
    });
    watch.start();
    std::thread person([&] {
        XDisplay display;
        // An exception leaving a thread's function would terminate the process; here it becomes a
        // test failure, and done is still set so that the loop can end.
        try {
            steps(display);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the steps threw: " << e.what();
        }
        done = true;
    });
    loop.exec();
    person.join();
}

void XDisplay::onProgramThread(const std::function<void()>& work)
{
    // A blocking queued call to one's own thread would deadlock, so work already on the program's
    // thread runs directly. Otherwise the caller waits until the work has run, which is why the
    // lambdas may capture its locals by reference.
    if (QThread::currentThread() == qApp->thread())
        work();
    else
        QMetaObject::invokeMethod(qApp, work, Qt::BlockingQueuedConnection);
}

void XDisplay::xdotool(const QStringList& arguments)
{
    QProcess tool;
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(QStringLiteral("xdotool"), arguments);
    if (!tool.waitForFinished(kToolTimeoutMs)) {
        tool.kill();
        tool.waitForFinished();
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString() << " did not end";
        return;
    }
    if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0)
        ADD_FAILURE() << "xdotool " << arguments.join(u' ').toStdString() << ": " << tool.readAll().toStdString();
    // The program reads the events the server queued before the next step asks about them.
    pause(60);
}

// The "--" ends xdotool's options, so text that starts with a dash is typed rather than read as an
// option.
void XDisplay::type(const QString& text) { xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), QStringLiteral("--"), text}); }

void XDisplay::key(const QString& combination)
{
    // Modifiers that are held down are lifted for the press, so they don't mix into the
    // combination.
    xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), QStringLiteral("--delay"), QStringLiteral("40"), combination});
}

void XDisplay::click(QWidget* widget) { click(widget, gui([&] { return widget->rect().center(); })); }

void XDisplay::click(QWidget* widget, QPoint at)
{
    // xdotool moves the pointer in screen coordinates. The short sleep between move and click
    // gives the window time to notice the pointer before the button goes down.
    const QPoint global = gui([&] { return widget->mapToGlobal(at); });
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()), QStringLiteral("sleep"),
             QStringLiteral("0.1"), QStringLiteral("click"), QStringLiteral("1")});
}

void XDisplay::activate(QWidget* window)
{
    const QString id = gui([&] { return hexId(window->window()); });
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), id});
    // The window manager's answer is not enough: Qt must also have processed the focus change
    // before keys are sent.
    if (!waitFor([&] { return window->window()->isActiveWindow(); }, 5000))
        ADD_FAILURE() << "the window " << id.toStdString() << " did not take the focus";
}

QWidget* XDisplay::waitForWindow(const QString& title, int timeoutMs)
{
    QWidget* found = nullptr;
    // The condition stores its match in found, so the result of waitFor itself isn't needed; found
    // stays null on a timeout.
    waitFor(
        [&] {
            // The one in front when several match: the modal one, or the active one.
            for (QWidget* candidate : {QApplication::activeModalWidget(), QApplication::activeWindow()})
                if (candidate && candidate->isVisible() && candidate->windowTitle().contains(title))
                    return (found = candidate) != nullptr;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible() && window->windowTitle().contains(title))
                    return (found = window) != nullptr;
            return false;
        },
        timeoutMs);
    if (!found) {
        const QStringList shown = gui([] {
            QStringList titles;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible())
                    titles << window->windowTitle();
            return titles;
        });
        ADD_FAILURE() << "no window \"" << title.toStdString() << "\" showed; shown: " << shown.join(QStringLiteral(" | ")).toStdString();
        return nullptr;
    }
    // A window can show before it has the focus, and typed keys go to the focused one. If
    // activation fails, that is recorded as a failure and the window is still returned.
    if (!gui([&] { return found->isActiveWindow(); }))
        activate(found);
    return found;
}

bool XDisplay::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is asked at least once, even with a timeout of 0, and then about every 30 ms.
    // The clock is looked at only between questions, so a slow condition can overrun the limit.
    while (!gui(condition)) {
        if (clock.elapsed() > timeoutMs)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return true;
}

void XDisplay::pause(int ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    // The empty question waits its turn in the program's event queue, so pause returns only after
    // that thread has been responsive again.
    gui([] {});
}

QString XDisplay::screenshot(QWidget* window, const QString& name)
{
    const QString path = binaryDir() + QStringLiteral("/test-output/") + name + QStringLiteral(".png");
    QDir().mkpath(QFileInfo(path).absolutePath());
    pause(150); // the last repaint reaches the screen
    const QString id = gui([&] { return hexId(window->window()); });
    QProcess import;
    import.start(QStringLiteral("import"), {QStringLiteral("-window"), id, path});
    // A picture counts only if the tool ended in time with code 0 and left a file that isn't
    // empty; in other cases Qt paints the window into the same path.
    if (import.waitForFinished(kToolTimeoutMs) && import.exitCode() == 0 && QFileInfo(path).size() > 0)
        return path;
    import.kill();
    import.waitForFinished();
    // Without ImageMagick's import: the window as Qt paints it.
    return gui([&] { return window->window()->grab().save(path) ? path : QString(); });
}

} // namespace testsupport
