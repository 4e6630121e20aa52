#pragma once

#include <Qt>

class QKeyEvent;

// The virtual key code of a key press, as the library's key handlers read it: F1..F12 are 112..123,
// letters their capital's code ('A' 65 .. 'Z' 90) whatever the case typed, digits 48..57, and the
// editing and movement keys their own numbers (Enter 13, Esc 27, Tab 9, Page Up 33, ...). A key
// without such a code is 0. Taken from Qt's key, never from the windowing system's own code:
// on X11 that is the keysym, and a lower-case "r" (114) would read as F3.
int TeclaVirtual(int QtKey);
int TeclaVirtual(const QKeyEvent& Evento);

// Virtual key codes the handlers compare with.
namespace VK {
constexpr int Tab = 9;
constexpr int Return = 13;
constexpr int Escape = 27;
constexpr int F3 = 114;
} // namespace VK
