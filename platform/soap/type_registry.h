#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/class_type.h"
#include "platform/soap/type_info.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <vector>

namespace soap {

// One entry of the remotable-type registry, in registration order.
struct ERP_SOAP_EXPORT TypeRegistration {
    enum class Kind { Class, Info, ExternalPropName };
    Kind kind = Kind::Class;
    const ClassType* classType = nullptr; // Class and ExternalPropName
    const TypeInfo* typeInfo = nullptr;   // Info
    QString nameSpace;
    QString name;         // the registered (internal) name
    QString externalName; // the XML name where it differs from name, else empty
    bool scalar = false;
    MultiRefOption multiRef = MultiRefOption::Default;
    QString property;     // ExternalPropName: the property and its array-item text
    QString text;

    QString xmlName() const { return externalName.isEmpty() ? name : externalName; }
    const QString& unitName() const { return classType ? classType->unitName() : typeInfo->unitName(); }
};

// The run time's remotable-type registry: message classes, enumerations, arrays, aliases and
// byte streams under (namespace, XML name), and the external texts of array properties. One per
// process, shared by the host and the library. The same (namespace, XML name) may answer to
// several classes; a look-up by name returns the first registered.
class ERP_SOAP_EXPORT TypeRegistry {
public:
    static TypeRegistry& instance();

    // name is the internal name; externalName the XML name when it differs (else empty).
    void registerXSClass(const ClassType& type, const QString& nameSpace, const QString& name,
                         const QString& externalName = {}, bool scalar = false,
                         MultiRefOption multiRef = MultiRefOption::Default);
    void registerXSInfo(const TypeInfo& type, const QString& nameSpace, const QString& name,
                        const QString& externalName = {});
    void registerExternalPropName(const ClassType& type, const QString& property, const QString& text);

    // Look-ups; null or empty when not registered.
    const TypeRegistration* findClass(const ClassType& type) const;
    const TypeRegistration* findInfo(const TypeInfo& type) const;
    const ClassType* classByXmlName(const QString& nameSpace, const QString& xmlName) const;
    std::vector<const ClassType*> classesByXmlName(const QString& nameSpace, const QString& xmlName) const;
    const TypeInfo* infoByXmlName(const QString& nameSpace, const QString& xmlName) const;
    // The text registered for a property of the class or of a class it derives from.
    QString externalPropName(const ClassType& type, const QString& property) const;
    // Every entry in registration order. Entries stay valid until their unit is removed.
    std::vector<const TypeRegistration*> registrations() const;

    // Drops every entry whose type the unit declares (its descriptors are about to go away).
    void removeUnit(const QString& unitName);

private:
    static QString key(const QString& nameSpace, const QString& xmlName) { return nameSpace + u'\n' + xmlName; }
    TypeRegistration* findLocked(const void* type) const;
    void ensureNameIndex() const;

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<TypeRegistration>> entries_;
    QHash<const void*, TypeRegistration*> byType_;
    mutable QMultiHash<QString, TypeRegistration*> byXmlName_;
    mutable bool nameIndexDirty_ = false;
};

} // namespace soap
