#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/invokable_registry.h"
#include "platform/soap/type_registry.h"

#include <QString>

namespace soap {

// The registries read back as text, one tab-separated line per entry, in registration order:
// every interface with its operations (slot order, from the interface's own description), method
// and parameter descriptions; then every type registration, each class followed by its own
// members.
//   interface MODULE NAME GUID NAMESPACE ENCODING SOAPACTION STYLE(document|rpc)
//   operation INTERFACE SLOT NAME
//   method    INTERFACE OPERATION EXTRAINFO FLAGS
//   param     INTERFACE OPERATION PARAMETER EXTRAINFO FLAGS
//   class     MODULE NAMESPACE XMLNAME CLASSNAME BASE(TRemotable or the base class)
//   member    MODULE CLASSNAME PROPERTY KIND FLAGS
//   enum      MODULE NAMESPACE XMLNAME VALUE1,VALUE2,...
//   array     MODULE NAMESPACE XMLNAME ITEMTYPE
//   alias     MODULE NAMESPACE XMLNAME
//   itemname  MODULE CLASSNAME PROPERTY EXTRAINFO
class ERP_SOAP_EXPORT RegistryDump {
public:
    static QString interfaces(const InvokableRegistry& registry);
    static QString types(const TypeRegistry& registry);
    static QString all(const InvokableRegistry& interfaceRegistry, const TypeRegistry& typeRegistry)
    {
        return interfaces(interfaceRegistry) + types(typeRegistry);
    }
};

} // namespace soap
