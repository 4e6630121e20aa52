/*
 * Fills and searches the descriptors that Remotable checks values against and XmlWriter takes
 * names from.
 */
#include "platform/soap/type_info.h"

namespace soap {

TypeInfo::TypeInfo(Kind kind, QString name, QString unitName)
    : kind_(kind), name_(std::move(name)), unitName_(std::move(unitName))
{
}

int TypeInfo::ordinalOf(QStringView valueName) const
{
    // With duplicate names the first ordinal wins.
    for (int i = 0; i < enumValues_.size(); ++i)
        if (enumValues_.at(i) == valueName)
            return i;
    return -1;
}

void TypeInfo::setItem(ValueKind kind, QString xmlTypeName, const ClassType* itemClass, const TypeInfo* itemEnum)
{
    itemKind_ = kind;
    itemTypeName_ = std::move(xmlTypeName);
    // Both pointers are borrowed, so their targets must outlive this descriptor.
    itemClass_ = itemClass;
    itemEnum_ = itemEnum;
}

} // namespace soap
