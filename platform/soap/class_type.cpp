/*
 * Flattens a class's inherited and own properties into one list, against which names and indexes
 * are resolved. A class without properties of its own points at its parent's list.
 */
#include "platform/soap/class_type.h"

namespace soap {

ClassType::ClassType(QString name, QString unitName, const ClassType* parent)
    : name_(std::move(name)), unitName_(std::move(unitName)), parent_(parent),
      all_(std::make_shared<std::vector<PropertyInfo>>())
{
    if (parent_)
        all_ = parent_->all_;
}

void ClassType::setOwnProperties(std::vector<PropertyInfo> properties)
{
    own_ = std::move(properties);
    if (own_.empty() && parent_) {
        // Element classes add nothing: share the parent's list instead of copying it.
        all_ = parent_->all_;
        return;
    }
    // Built apart because the current list may be the parent's: 3 inherited and 2 own properties
    // give indexes 0 to 2, then 3 and 4.
    auto all = std::make_shared<std::vector<PropertyInfo>>();
    if (parent_)
        *all = parent_->properties();
    all->insert(all->end(), own_.begin(), own_.end());
    all_ = std::move(all);
}

int ClassType::indexOf(QStringView propertyName) const
{
    // An inherited property wins over an own one with the same name.
    const auto& props = properties();
    for (size_t i = 0; i < props.size(); ++i)
        if (props[i].name == propertyName)
            return int(i);
    return -1;
}

bool ClassType::inheritsFrom(const ClassType& other) const
{
    for (const ClassType* c = this; c; c = c->parent_)
        if (c == &other)
            return true;
    return false;
}

} // namespace soap
