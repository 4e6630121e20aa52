#include "host/gui_action.h"

namespace host {

namespace {
std::vector<GuiAction>& registry()
{
    static std::vector<GuiAction> actions;
    return actions;
}
} // namespace

void GuiActions::add(GuiAction action) { registry().push_back(std::move(action)); }

const std::vector<GuiAction>& GuiActions::all() { return registry(); }

} // namespace host
