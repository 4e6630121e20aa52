/*
 * Keeps one program-wide list of menu entries, which stays sorted as registrars add to it.
 */
#include "host/gui_action.h"

#include <algorithm>

namespace host {

namespace {
std::vector<GuiAction>& registry()
{
    // Built on first use, so a registrar in another unit can run before this unit's statics start.
    static std::vector<GuiAction> actions;
    return actions;
}
} // namespace

void GuiActions::add(GuiAction action)
{
    auto& actions = registry();
    // upper_bound passes equal places: adding place 1 to {0, 1, 2} inserts at index 2.
    const auto after = std::upper_bound(actions.begin(), actions.end(), action.place,
                                        [](int place, const GuiAction& other) { return place < other.place; });
    actions.insert(after, std::move(action));
}

const std::vector<GuiAction>& GuiActions::all() { return registry(); }

} // namespace host
