/*
 * Walks the elements depth first, each parent before its children, both for visiting and for
 * lookup by name.
 */
#include "platform/report/element_list.h"

namespace report {

namespace {
void visitTree(Element& e, const std::function<void(Element&)>& visit)
{
    visit(e);
    e.forEachChild([&visit](Element& child) { visitTree(child, visit); });
}
} // namespace

void ElementList::forEach(const std::function<void(Element&)>& visit) const
{
    for (const auto& e : elements_)
        visitTree(*e, visit);
}

Element* ElementList::find(const QString& name) const
{
    Element* found = nullptr;
    forEach([&](Element& e) {
        // The walk cannot stop early, so testing found keeps the first match when names repeat.
        if (!found && e.name().compare(name, Qt::CaseInsensitive) == 0)
            found = &e;
    });
    return found;
}

} // namespace report
