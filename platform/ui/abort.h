#pragma once

#include "platform/ui/ui_export.h"

#include <exception>

namespace ui {

// The silent abort: ends the running event handler; the dispatcher swallows it and shows
// nothing, and no exception hook sees it. Validation code shows its own message box first.
class ERP_UI_EXPORT Abort : public std::exception {
public:
    const char* what() const noexcept override;
};

// Throws ui::Abort.
[[noreturn]] ERP_UI_EXPORT void abort();

} // namespace ui
