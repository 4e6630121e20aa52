/*
 * Reads the service's cursor before setting the new one, so nested guards unwind in order.
 */
#include "platform/ui/cursor_guard.h"

#include "platform/ui/dialogs.h"

namespace ui {

CursorGuard::CursorGuard(Cursor cursor) : previous_(dialogs().cursor())
{
    dialogs().setCursor(cursor);
}

CursorGuard::~CursorGuard()
{
    dialogs().setCursor(previous_);
}

} // namespace ui
