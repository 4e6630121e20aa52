#include "platform/soap/type_registry.h"

#include "platform/soap/deferred_registrations.h"

#include <algorithm>

namespace soap {

TypeRegistry& TypeRegistry::instance()
{
    // Never destroyed: a library's unload hook may take its entries out after static
    // destructors have run at process exit.
    static auto* registry = new TypeRegistry;
    return *registry;
}

TypeRegistration* TypeRegistry::findLocked(const void* type) const
{
    return byType_.value(type, nullptr);
}

void TypeRegistry::registerXSClass(const ClassType& type, const QString& nameSpace, const QString& name,
                                   const QString& externalName, bool scalar, MultiRefOption multiRef)
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    TypeRegistration* entry = findLocked(&type);
    if (!entry) {
        entries_.push_back(std::make_unique<TypeRegistration>());
        entry = entries_.back().get();
        entry->kind = TypeRegistration::Kind::Class;
        entry->classType = &type;
        byType_.insert(&type, entry);
    }
    entry->nameSpace = nameSpace;
    entry->name = name;
    entry->externalName = externalName;
    entry->scalar = scalar;
    entry->multiRef = multiRef;
    nameIndexDirty_ = true;
}

void TypeRegistry::registerXSInfo(const TypeInfo& type, const QString& nameSpace, const QString& name,
                                  const QString& externalName)
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    TypeRegistration* entry = findLocked(&type);
    if (!entry) {
        entries_.push_back(std::make_unique<TypeRegistration>());
        entry = entries_.back().get();
        entry->kind = TypeRegistration::Kind::Info;
        entry->typeInfo = &type;
        byType_.insert(&type, entry);
    }
    entry->nameSpace = nameSpace;
    entry->name = name;
    entry->externalName = externalName;
    nameIndexDirty_ = true;
}

void TypeRegistry::registerExternalPropName(const ClassType& type, const QString& property, const QString& text)
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    for (const auto& e : entries_) {
        if (e->kind == TypeRegistration::Kind::ExternalPropName && e->classType == &type && e->property == property) {
            e->text = text;
            return;
        }
    }
    auto entry = std::make_unique<TypeRegistration>();
    entry->kind = TypeRegistration::Kind::ExternalPropName;
    entry->classType = &type;
    entry->property = property;
    entry->text = text;
    entries_.push_back(std::move(entry));
}

const TypeRegistration* TypeRegistry::findClass(const ClassType& type) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    return findLocked(&type);
}

const TypeRegistration* TypeRegistry::findInfo(const TypeInfo& type) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    return findLocked(&type);
}

std::vector<const ClassType*> TypeRegistry::classesByXmlName(const QString& nameSpace, const QString& xmlName) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    ensureNameIndex();
    std::vector<const ClassType*> result;
    // QMultiHash yields the most recent insertion first; answer in registration order.
    for (auto it = byXmlName_.find(key(nameSpace, xmlName)); it != byXmlName_.end() && it.key() == key(nameSpace, xmlName); ++it)
        if ((*it)->kind == TypeRegistration::Kind::Class)
            result.insert(result.begin(), (*it)->classType);
    return result;
}

const ClassType* TypeRegistry::classByXmlName(const QString& nameSpace, const QString& xmlName) const
{
    DeferredRegistrations::instance().runPending();
    const auto all = classesByXmlName(nameSpace, xmlName);
    return all.empty() ? nullptr : all.front();
}

const TypeInfo* TypeRegistry::infoByXmlName(const QString& nameSpace, const QString& xmlName) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    ensureNameIndex();
    const TypeInfo* first = nullptr;
    for (auto it = byXmlName_.find(key(nameSpace, xmlName)); it != byXmlName_.end() && it.key() == key(nameSpace, xmlName); ++it)
        if ((*it)->kind == TypeRegistration::Kind::Info)
            first = (*it)->typeInfo; // the last one visited is the first registered
    return first;
}

QString TypeRegistry::externalPropName(const ClassType& type, const QString& property) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    for (const ClassType* c = &type; c; c = c->parent())
        for (const auto& e : entries_)
            if (e->kind == TypeRegistration::Kind::ExternalPropName && e->classType == c && e->property == property)
                return e->text;
    return {};
}

std::vector<const TypeRegistration*> TypeRegistry::registrations() const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    std::vector<const TypeRegistration*> result;
    result.reserve(entries_.size());
    for (const auto& e : entries_)
        result.push_back(e.get());
    return result;
}

// Each type has one entry, so its key leaves the type index with it; the name index is rebuilt
// on the next look-up by name. Unloading a library removes its units one after another, so this
// stays linear in the entries rather than rebuilding the type index for each unit.
void TypeRegistry::removeUnit(const QString& unitName)
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const auto& e) {
        if (e->unitName() != unitName)
            return false;
        if (e->kind != TypeRegistration::Kind::ExternalPropName)
            byType_.remove(e->classType ? static_cast<const void*>(e->classType) : e->typeInfo);
        return true;
    });
    nameIndexDirty_ = true;
}

// The name index is built on the first look-up by name after a change: registration, which
// runs while the library loads, does not pay for it.
void TypeRegistry::ensureNameIndex() const
{
    if (!nameIndexDirty_)
        return;
    byXmlName_.clear();
    byXmlName_.reserve(qsizetype(entries_.size()));
    for (const auto& e : entries_)
        if (e->kind != TypeRegistration::Kind::ExternalPropName)
            byXmlName_.insert(key(e->nameSpace, e->xmlName()), e.get());
    nameIndexDirty_ = false;
}

} // namespace soap
