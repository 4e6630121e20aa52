#pragma once

#include "platform/ui/ui_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/ui/form.h"

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

class QWidget;

namespace ui {

// Receives every exception (other than ui::Abort) that leaves an event handler of a library
// window. Read the text with ui::messageOf(e).
using ExceptionHook = std::function<void(const std::exception& e)>;

// The library's own application object, distinct from the host's QApplication. The library
// creates one at load and destroys it at release; instance() reaches it meanwhile.
//
// It owns the forms and objects created through it (freed with it, in creation order, unless
// freed before), creates its hidden window on request, processes pending events, releases
// forms later, and routes the exceptions of event handlers to the hook OnException.
class ERP_UI_EXPORT Application : public QObject {
    Q_OBJECT
public:
    explicit Application(QObject* parent = nullptr);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The living application object, or nullptr outside its lifetime. The last one
    // constructed wins; destroying it restores the one before.
    static Application* instance();

    // ---- ownership --------------------------------------------------------------------
    // Constructs a T (a QObject, usually a form) and takes ownership of it. A form's create
    // event runs once it is whole.
    template <typename T, typename... Args>
    T* create(Args&&... args)
    {
        T* object = new T(std::forward<Args>(args)...);
        adopt(object);
        if constexpr (std::is_base_of_v<Form, T>)
            static_cast<Form*>(object)->runCreate();
        return object;
    }
    // Takes ownership of an object made elsewhere. An owned object deleted by someone else
    // simply drops out of the list.
    void adopt(QObject* object);
    bool owns(const QObject* object) const;
    // The living owned objects in creation order.
    QList<QObject*> ownedObjects() const;
    // Frees an object now (owned or not; owned ones leave the list). Not from inside the
    // object's own handlers: use release() there.
    void destroy(QObject* object);
    // Frees a form later, once no event handler is running: safe from inside the form's own
    // handlers. A widget is hidden at once. Pending releases also run in processMessages().
    void release(QObject* object);

    // ---- hidden window ----------------------------------------------------------------
    void createHandle();  // does nothing when the window exists already
    bool hasHandle() const;
    QWidget* handle() const;  // nullptr until createHandle()

    // Handles every pending event (and pending releases), then returns.
    void processMessages();

    // Caption of the message box of the default exception handler; empty = "Error".
    QString title() const;
    void setTitle(const QString& title);

    // ---- exceptions -------------------------------------------------------------------
    // The hook is replaced, never chained; an empty function removes it.
    void setOnException(ExceptionHook hook);
    const ExceptionHook& onException() const;

    // Runs an event handler. ui::Abort is swallowed silently; any other exception goes to the
    // hook of the living application object, or, while none is set (or there is no
    // application object), to the default handler, which shows the raw message in an error
    // message box. An exception thrown by the hook itself is shown by the default handler.
    // Nothing ever leaves this function. Returns true when the handler ran to its end.
    static bool dispatch(const std::function<void()>& handler) noexcept;

    // Reports an exception the way dispatch() does (Abort: nothing).
    static void handleException(std::exception_ptr error) noexcept;

    // The default handler: the raw message in an error box through ui::Dialogs.
    static void showException(const QString& message) noexcept;

    // Number of event handlers running now (dispatch() nesting).
    static int handlerDepth();

private:
    void releasePending();
    void scheduleReleases();

    struct Private;
    std::unique_ptr<Private> d;
};

// Shorthand for Application::dispatch.
inline bool dispatch(const std::function<void()>& handler) noexcept
{
    return Application::dispatch(handler);
}

// The message of an exception as the user reads it (UTF-8 what()).
ERP_UI_EXPORT QString messageOf(const std::exception& e);

} // namespace ui
