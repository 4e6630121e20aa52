/*
 * Keeps one entry per interface descriptor and answers look-ups by descriptor, name or GUID.
 * Registering the interface creates the entry, and the later calls fill in its action, options,
 * methods and parameters, so that call has to come first. Each public operation on the registry
 * first runs the deferred registrations, then takes the mutex, then works on the entry list.
 * Look-ups other than the parameter one hand out pointers into the registry, not copies.
 */
#include "platform/soap/invokable_registry.h"

#include "platform/soap/deferred_registrations.h"

#include <algorithm>
#include <stdexcept>

namespace soap {

QString InterfaceEntry::soapActionFor(const QString& operation) const
{
    // Works on a copy, so the template stays reusable: "svc/%operationName%" with operation "Add"
    // gives "svc/Add". A template without the placeholder comes back unchanged.
    QString action = soapAction;
    return action.replace(QStringLiteral("%operationName%"), operation);
}

InvokableRegistry& InvokableRegistry::instance()
{
    // Never destroyed: a library's unload hook may take its entries out after static
    // destructors have run at process exit.
    static auto* registry = new InvokableRegistry;
    return *registry;
}

const InterfaceEntry* InvokableRegistry::findLocked(const InterfaceType& type) const
{
    // Entries are matched by the descriptor's address, not its name, so callers must pass the very
    // object that was registered. The mutex must already be held.
    for (const auto& e : entries_)
        if (e->type == &type)
            return e.get();
    return nullptr;
}

InterfaceEntry& InvokableRegistry::entryFor(const InterfaceType& type)
{
    auto* entry = const_cast<InterfaceEntry*>(findLocked(type));
    if (!entry)
        throw std::logic_error("interface not registered: " + type.name.toStdString());
    return *entry;
}

void InvokableRegistry::registerInterface(const InterfaceType& type, const QString& nameSpace,
                                          const QString& encoding, const QString& documentation,
                                          const QString& externalName)
{
    // Must come before the lock: queued registrations call back into this registry, and the mutex
    // is not recursive, so running them under it would block this thread on itself.
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    auto* entry = const_cast<InterfaceEntry*>(findLocked(type));
    if (!entry) {
        // Each entry is allocated on its own, so pointers handed out earlier survive when the
        // vector grows.
        entries_.push_back(std::make_unique<InterfaceEntry>());
        entry = entries_.back().get();
        entry->type = &type;
    }
    // Registering again overwrites just these four fields; the action, options, methods and
    // parameters gathered so far are kept.
    entry->nameSpace = nameSpace;
    entry->encoding = encoding;
    entry->documentation = documentation;
    entry->externalName = externalName;
}

void InvokableRegistry::registerDefaultSoapAction(const InterfaceType& type, const QString& actionTemplate)
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    entryFor(type).soapAction = actionTemplate;
}

void InvokableRegistry::registerInvokeOptions(const InterfaceType& type, unsigned options)
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    entryFor(type).invokeOptions = options;
}

void InvokableRegistry::registerMethodInfo(const InterfaceType& type, const QString& operation,
                                           const QString& externalName, const QString& extraInfo,
                                           unsigned flags)
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    // Appends without looking for duplicates; when an operation is described twice, methodInfo
    // returns the earlier description.
    entryFor(type).methods.push_back({operation, externalName, extraInfo, flags});
}

void InvokableRegistry::registerParamInfo(const InterfaceType& type, const QString& operation,
                                          const QString& parameter, const QString& externalName,
                                          const QString& extraInfo, unsigned flags)
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    entryFor(type).params.push_back({operation, parameter, externalName, extraInfo, flags});
}

const InterfaceEntry* InvokableRegistry::find(const InterfaceType& type) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    return findLocked(type);
}

const InterfaceEntry* InvokableRegistry::findByName(const QString& interfaceName) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    // Names are compared exactly, and the entry registered first wins if two share one.
    for (const auto& e : entries_)
        if (e->type->name == interfaceName)
            return e.get();
    return nullptr;
}

const InterfaceEntry* InvokableRegistry::findByGuid(const QString& guid) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    // The hexadecimal digits of a GUID may be written in either case, so case is ignored; braces
    // still have to match.
    for (const auto& e : entries_)
        if (e->type->guid.compare(guid, Qt::CaseInsensitive) == 0)
            return e.get();
    return nullptr;
}

const MethodInfo* InvokableRegistry::methodInfo(const InterfaceType& type, const QString& operation) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    const InterfaceEntry* entry = findLocked(type);
    if (!entry)
        return nullptr;
    for (const MethodInfo& m : entry->methods)
        if (m.operation == operation)
            return &m;
    return nullptr;
}

std::vector<ParamInfo> InvokableRegistry::paramInfos(const InterfaceType& type, const QString& operation) const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    // Returns copies in registration order. The result is empty both for an unknown interface and
    // for an operation without parameter descriptions.
    std::vector<ParamInfo> result;
    if (const InterfaceEntry* entry = findLocked(type))
        for (const ParamInfo& p : entry->params)
            if (p.operation == operation)
                result.push_back(p);
    return result;
}

std::vector<const InterfaceEntry*> InvokableRegistry::interfaces() const
{
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    std::vector<const InterfaceEntry*> result;
    result.reserve(entries_.size());
    for (const auto& e : entries_)
        result.push_back(e.get());
    return result;
}

void InvokableRegistry::removeUnit(const QString& unitName)
{
    // Makes the unit's queued registrations too, so they are removed below instead of reappearing
    // at the next look-up.
    DeferredRegistrations::instance().runPending();
    std::lock_guard lock(mutex_);
    // Reads the unit name through each descriptor, so the descriptors must still exist during this
    // call.
    std::erase_if(entries_, [&](const auto& e) { return e->type->unitName == unitName; });
}

} // namespace soap
