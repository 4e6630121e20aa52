/*
 * Owns library objects, runs event handlers behind an exception barrier and delays requested
 * releases until no handler is running. dispatch counts its nesting in depth, passes what a
 * handler throws to the hook or an error box, and after the outermost handler asks the current
 * application to schedule its pending releases. A zero timer or processMessages then frees them
 * through releasePending, which does nothing while depth is above zero. current and depth are
 * globals without locking, shared by all application objects.
 */
#include "platform/ui/application.h"

#include "platform/ui/abort.h"
#include "platform/ui/dialogs.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace ui {

namespace {

Application* current = nullptr;
int depth = 0;

const QString kUnknownException = QStringLiteral("Unknown exception");

// A form's destroy event runs before it is freed.
void freeObject(QObject* object)
{
    // The destroy event may delete the form itself; the guard is then null and the delete below
    // does nothing.
    QPointer<QObject> guard(object);
    if (auto* form = qobject_cast<Form*>(object))
        form->runDestroy();
    delete guard.data();
}

// Frees the objects in order, including any that their destructors add meanwhile.
void freeInOrder(std::vector<QPointer<QObject>>& objects)
{
    while (!objects.empty()) {
        // The entry leaves the list before its object is freed, since destructors may change the
        // list and would invalidate an iterator held across the call.
        QPointer<QObject> object = objects.front();
        objects.erase(objects.begin());
        freeObject(object.data());
    }
}

void dropFrom(std::vector<QPointer<QObject>>& objects, const QObject* object)
{
    // Entries whose object is already gone are dropped along the way.
    std::erase_if(objects, [object](const QPointer<QObject>& p) { return p.isNull() || p == object; });
}

bool contains(const std::vector<QPointer<QObject>>& objects, const QObject* object)
{
    return object && std::any_of(objects.begin(), objects.end(),
                                 [object](const QPointer<QObject>& p) { return p == object; });
}

void callHook(const ExceptionHook& hook, const std::exception& error) noexcept
{
    // Abort derives from std::exception, so it needs the earlier catch to stay silent when a hook
    // throws it.
    try {
        hook(error);
    } catch (const Abort&) {
    } catch (const std::exception& hookError) {
        Application::showException(messageOf(hookError));
    } catch (...) {
        Application::showException(kUnknownException);
    }
}

} // namespace

struct Application::Private {
    Application* previous = nullptr;
    std::vector<QPointer<QObject>> owned;
    std::vector<QPointer<QObject>> pendingRelease;
    bool releaseScheduled = false;
    std::unique_ptr<QWidget> handle;
    ExceptionHook hook;
    QString title;
};

Application::Application(QObject* parent) : QObject(parent), d(std::make_unique<Private>())
{
    setObjectName(QStringLiteral("Application"));
    d->previous = current;
    current = this;
}

Application::~Application()
{
    // An object in both lists is deleted here; its entry in owned turns null and the next pass
    // skips over it. current still points to this application while the destroy events run.
    freeInOrder(d->pendingRelease);
    freeInOrder(d->owned);
    d->handle.reset();
    if (current == this)
        current = d->previous;
}

Application* Application::instance()
{
    return current;
}

void Application::adopt(QObject* object)
{
    if (object && !owns(object))
        d->owned.emplace_back(object);
}

bool Application::owns(const QObject* object) const
{
    return contains(d->owned, object);
}

QList<QObject*> Application::ownedObjects() const
{
    QList<QObject*> list;
    for (const auto& object : d->owned)
        if (object)
            list.append(object.data());
    return list;
}

void Application::destroy(QObject* object)
{
    if (!object)
        return;
    // Leaving both lists first means that owns() is already false for the object while its destroy
    // event runs.
    dropFrom(d->owned, object);
    dropFrom(d->pendingRelease, object);
    freeObject(object);
}

void Application::release(QObject* object)
{
    // A second release of the same object is ignored while the first is pending.
    if (!object || contains(d->pendingRelease, object))
        return;
    if (object->isWidgetType())
        static_cast<QWidget*>(object)->hide();
    d->pendingRelease.emplace_back(object);
    scheduleReleases();
}

void Application::scheduleReleases()
{
    if (d->releaseScheduled || d->pendingRelease.empty())
        return;
    d->releaseScheduled = true;
    // With this as context, the timer callback is dropped if the application is destroyed first.
    // The flag is cleared before the releases run, so one requested while objects are being freed
    // can start a new timer.
    QTimer::singleShot(0, this, [this] {
        d->releaseScheduled = false;
        releasePending();
    });
}

void Application::releasePending()
{
    // A handler may still be running code of a released form; dispatch() calls back here
    // once the outermost handler has returned.
    if (depth > 0)
        return;
    std::vector<QPointer<QObject>> pending;
    // Working on a local list leaves releases requested during the freeing in the member list for
    // the next round.
    pending.swap(d->pendingRelease);
    for (const auto& object : pending)
        dropFrom(d->owned, object);
    freeInOrder(pending);
}

void Application::createHandle()
{
    if (d->handle)
        return;
    d->handle = std::make_unique<QWidget>();
    d->handle->setObjectName(QStringLiteral("ApplicationWindow"));
    d->handle->winId();  // the native window exists from now on, hidden
}

bool Application::hasHandle() const
{
    return d->handle != nullptr;
}

QWidget* Application::handle() const
{
    return d->handle.get();
}

void Application::processMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    releasePending();
}

QString Application::title() const
{
    return d->title;
}

void Application::setTitle(const QString& title)
{
    d->title = title;
}

void Application::setOnException(ExceptionHook hook)
{
    d->hook = std::move(hook);
}

const ExceptionHook& Application::onException() const
{
    return d->hook;
}

bool Application::dispatch(const std::function<void()>& handler) noexcept
{
    ++depth;
    bool completed = false;
    std::exception_ptr error;
    try {
        handler();
        completed = true;
    } catch (...) {
        error = std::current_exception();
    }
    // Lowered before the error is reported, so a hook sees a handlerDepth() that no longer counts
    // the failed handler.
    --depth;
    if (error)
        handleException(error);
    if (depth == 0 && current)
        current->scheduleReleases();
    return completed;
}

void Application::handleException(std::exception_ptr error) noexcept
{
    try {
        // Rethrowing lets the catch clauses sort the stored exception by type.
        std::rethrow_exception(error);
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        // A copy: the hook may replace itself while it runs.
        const ExceptionHook hook = current ? current->d->hook : ExceptionHook{};
        if (hook)
            callHook(hook, e);
        else
            showException(messageOf(e));
    } catch (...) {
        showException(kUnknownException);
    }
}

void Application::showException(const QString& message) noexcept
{
    try {
        dialogs().messageBox(MessageKind::Error, current ? current->title() : QString(), message);
    } catch (const std::exception& e) {
        // When the message box itself throws, the text goes to the log, as nothing may leave a
        // noexcept function.
        qWarning("Could not show the error \"%s\": %s", qPrintable(message), e.what());
    } catch (...) {
        qWarning("Could not show the error \"%s\"", qPrintable(message));
    }
}

int Application::handlerDepth()
{
    return depth;
}

QString messageOf(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace ui
