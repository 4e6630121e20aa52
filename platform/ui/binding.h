#pragma once

#include "platform/ui/application.h"

#include <QObject>

#include <functional>
#include <type_traits>

namespace ui {

namespace detail {

// Calls a handler with what it accepts: the signal's arguments, else the sender, else nothing.
// The arguments come first: a handler taking bool would otherwise take the sender pointer.
template <typename Receiver, typename Handler, typename... Args>
void invokeHandler(Receiver* receiver, Handler handler, QObject* sender, Args&&... args)
{
    if constexpr (std::is_member_function_pointer_v<Handler>) {
        if constexpr (std::is_invocable_v<Handler, Receiver*, Args...>)
            (receiver->*handler)(std::forward<Args>(args)...);
        else if constexpr (std::is_invocable_v<Handler, Receiver*, QObject*>)
            (receiver->*handler)(sender);
        else
            (receiver->*handler)();
    } else {
        if constexpr (std::is_invocable_v<Handler, Args...>)
            handler(std::forward<Args>(args)...);
        else if constexpr (std::is_invocable_v<Handler, QObject*>)
            handler(sender);
        else
            handler();
    }
}

} // namespace detail

// Connects a Qt signal to an event handler that runs through the dispatcher (so no exception
// reaches Qt). The handler is a member function of `receiver` or any callable, taking the
// signal's arguments, else the sender (QObject*), else nothing:
//
//   ui::bind(B_Sair, &QAbstractButton::clicked, this, &TF_Single_Form5::B_SairClick);
//   ui::bind(edtRomaneio, &QLineEdit::textChanged, this, [this] { ... });
//
// The connection dies with the receiver.
template <typename Sender, typename Signal, typename Receiver, typename Handler>
QMetaObject::Connection bind(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    QObject* source = sender;
    return QObject::connect(sender, signal, receiver, [source, receiver, handler](auto... args) {
        Application::dispatch([&] { detail::invokeHandler(receiver, handler, source, args...); });
    });
}

// Removes every connection from `signal` of `sender` to `receiver`, so the next bind replaces
// the handler (a derived form taking over a button).
template <typename Sender, typename Signal>
bool unbind(Sender* sender, Signal signal, const QObject* receiver)
{
    return QObject::disconnect(sender, signal, receiver, nullptr);
}

} // namespace ui
