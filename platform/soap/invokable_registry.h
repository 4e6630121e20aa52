#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/interface_type.h"

#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace soap {

struct ERP_SOAP_EXPORT MethodInfo {
    QString operation;
    QString externalName;
    QString extraInfo;
    unsigned flags = 0;
};

struct ERP_SOAP_EXPORT ParamInfo {
    QString operation;
    QString parameter;
    QString externalName;
    QString extraInfo;
    unsigned flags = 0;
};

// What is registered for one interface.
struct ERP_SOAP_EXPORT InterfaceEntry {
    const InterfaceType* type = nullptr;
    QString nameSpace;
    QString encoding;
    QString documentation;
    QString externalName;
    QString soapAction; // template; "%operationName%" stands for the operation
    unsigned invokeOptions = InvokeNone;
    std::vector<MethodInfo> methods;
    std::vector<ParamInfo> params;

    bool isDocument() const { return invokeOptions & InvokeDocument; }
    // The action of one operation, from the template.
    QString soapActionFor(const QString& operation) const;
};

// The run time's invokable-interface registry: interfaces with their namespace, encoding,
// default SOAP action, invoke options, method and parameter descriptions. One per process,
// shared by the host and the library. Registration only adds (a second registration of the same
// interface updates its entry in place); a unit being unloaded takes its entries out.
class ERP_SOAP_EXPORT InvokableRegistry {
public:
    static InvokableRegistry& instance();

    void registerInterface(const InterfaceType& type, const QString& nameSpace, const QString& encoding,
                           const QString& documentation = {}, const QString& externalName = {});
    // The calls below throw std::logic_error for an interface not registered before.
    void registerDefaultSoapAction(const InterfaceType& type, const QString& actionTemplate);
    void registerInvokeOptions(const InterfaceType& type, unsigned options);
    void registerMethodInfo(const InterfaceType& type, const QString& operation, const QString& externalName,
                            const QString& extraInfo, unsigned flags);
    void registerParamInfo(const InterfaceType& type, const QString& operation, const QString& parameter,
                           const QString& externalName, const QString& extraInfo, unsigned flags);

    // Look-ups; null when not registered. Entries stay valid until their unit is removed.
    const InterfaceEntry* find(const InterfaceType& type) const;
    const InterfaceEntry* findByName(const QString& interfaceName) const;
    const InterfaceEntry* findByGuid(const QString& guid) const;
    const MethodInfo* methodInfo(const InterfaceType& type, const QString& operation) const;
    std::vector<ParamInfo> paramInfos(const InterfaceType& type, const QString& operation) const;
    // Every interface in registration order.
    std::vector<const InterfaceEntry*> interfaces() const;

    // Drops every interface declared by the unit (the unit's descriptors are about to go away).
    void removeUnit(const QString& unitName);

private:
    InterfaceEntry& entryFor(const InterfaceType& type);
    const InterfaceEntry* findLocked(const InterfaceType& type) const;

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<InterfaceEntry>> entries_;
};

} // namespace soap
