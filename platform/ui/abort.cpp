/*
 * Gives ui::Abort its fixed text and the function that throws it.
 */
#include "platform/ui/abort.h"

namespace ui {

const char* Abort::what() const noexcept
{
    return "Operation aborted";
}

void abort()
{
    throw Abort();
}

} // namespace ui
