#pragma once

#include <exception>

namespace ui {

// The silent abort: ends the running event handler; the dispatcher swallows it and shows
// nothing, and no exception hook sees it. Validation code shows its own message box first.
class Abort : public std::exception {
public:
    const char* what() const noexcept override;
};

// Throws ui::Abort.
[[noreturn]] void abort();

} // namespace ui
