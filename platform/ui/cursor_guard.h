#pragma once

#include "platform/ui/ui_export.h"

#include "platform/ui/dialog_types.h"

namespace ui {

// Sets the screen cursor for a scope and puts back the one before when the scope ends,
// also when it ends by an exception.
//
//   ui::CursorGuard wait(ui::Cursor::Hourglass);
class ERP_UI_EXPORT CursorGuard {
public:
    explicit CursorGuard(Cursor cursor);
    ~CursorGuard();
    CursorGuard(const CursorGuard&) = delete;
    CursorGuard& operator=(const CursorGuard&) = delete;

private:
    Cursor previous_;
};

} // namespace ui
