#pragma once

#include "platform/soap/class_type.h"
#include "platform/soap/interface_type.h"
#include "platform/soap/invokable_registry.h"
#include "platform/soap/type_info.h"
#include "platform/soap/type_registry.h"
#include "services/catalogue_settings.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

namespace services {

// One service module's catalogue: its ports, operations and registrations, and the descriptors
// of its message types, read from a catalogue file and registered in the file's order.
//
// A catalogue file is UTF-8 text, one record per line, fields separated by tabs, "-" for an
// empty field, '#' starting a comment line. Records:
//   unit     <module>
//   ns       <alias> <namespace template>             ({datacontract}, {placeholder}, ... see CatalogueSettings)
//   port     <interface> <GUID> <ns alias> <encoding> <SOAP action template> <document|rpc>
//   op       <operation> <result type|->              (slot order)
//   arg      <parameter> <type> <in|inout|out>         (of the last op)
//   method   <extra information> <flags>               (method description of the last op)
//   param    <parameter> <extra information> <flags>   (parameter description of the last op)
//   enum     <name> <ns alias> <XML name> <value,value,...>
//   array    <name> <ns alias> <XML name> <item type>
//   stream   <name> <ns alias> <XML name>              (a byte stream)
//   alias    <name> <ns alias> <XML name>              (a simple string type)
//   class    <name> <ns alias> <XML name>
//   prop     <property> <type> <flags>                 (of the last class, in declaration order)
//   element  <name> <base class>                       (element class: base's namespace and XML name)
//   itemname <class> <property> <text>
// Types are the XML Schema built-ins (string int long short unsignedByte double boolean dateTime
// decimal anyType), "XML document", or the name of a type of the same file. "${alias}" inside a
// text stands for that namespace. enum, array, stream, alias, class, element and itemname
// records are registered in file order; a name differing from its XML name is registered as the
// internal name with the XML name as external name.
class CatalogueModule {
public:
    // Parses a catalogue; throws std::runtime_error naming the line for malformed data.
    static std::unique_ptr<CatalogueModule> parse(const QByteArray& text, const CatalogueSettings& settings);
    // Reads the embedded catalogue of the module (":/services/catalogue/<module>.catalog").
    static std::unique_ptr<CatalogueModule> load(const QString& moduleName, const CatalogueSettings& settings);

    ~CatalogueModule();

    const QString& unitName() const { return unitName_; }
    const std::vector<std::unique_ptr<soap::InterfaceType>>& interfaces() const { return interfaces_; }
    // A message class or type of this module by its internal name; null when there is none.
    const soap::ClassType* classType(const QString& name) const;
    const soap::TypeInfo* typeInfo(const QString& name) const;

    // Makes every registration of the module, ports first, then its types.
    void registerAll(soap::InvokableRegistry& interfaces, soap::TypeRegistry& types) const;
    // Takes the module's entries out of the registries (before its descriptors go away).
    void unregisterAll(soap::InvokableRegistry& interfaces, soap::TypeRegistry& types) const;

    struct ParamDescription {
        QString parameter;
        QString extraInfo;
        unsigned flags = 0;
    };
    struct MethodDescription {
        QString operation;
        QString extraInfo;
        unsigned flags = 0;
        std::vector<ParamDescription> params;
    };
    struct Port {
        const soap::InterfaceType* type = nullptr;
        QString nameSpace;
        QString encoding;
        QString soapAction;
        bool document = false;
        std::vector<MethodDescription> methods; // only for ports described per operation
    };
    struct TypeStep {
        enum class Kind { Class, Info, ExternalPropName } kind = Kind::Class;
        const soap::ClassType* classType = nullptr;
        const soap::TypeInfo* typeInfo = nullptr;
        QString nameSpace;
        QString name;
        QString externalName;
        QString property;
        QString text;
    };

private:
    CatalogueModule();
    friend class CatalogueParser;

    QString unitName_;
    std::vector<std::unique_ptr<soap::InterfaceType>> interfaces_;
    std::vector<Port> ports_;
    std::vector<std::unique_ptr<soap::ClassType>> classes_;
    std::vector<std::unique_ptr<soap::TypeInfo>> infos_;
    std::vector<TypeStep> steps_;
};

} // namespace services
