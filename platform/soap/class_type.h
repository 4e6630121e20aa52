#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/property_info.h"

#include <QString>

#include <memory>
#include <vector>

namespace soap {

// Descriptor of a message class: what a class declaration is to the remotable base. One generic
// Remotable interprets it, so a catalogue of a thousand classes needs no code per class.
// Properties are set once, after every class they refer to exists; a derived class's parent
// must have its properties before the derived class gets its own.
class ERP_SOAP_EXPORT ClassType {
public:
    ClassType(QString name, QString unitName, const ClassType* parent = nullptr);

    const QString& name() const { return name_; }
    const QString& unitName() const { return unitName_; }
    // Null for a direct descendant of the remotable base.
    const ClassType* parent() const { return parent_; }

    void setOwnProperties(std::vector<PropertyInfo> properties);
    const std::vector<PropertyInfo>& ownProperties() const { return own_; }
    // Inherited properties first, then the class's own, in declaration order.
    const std::vector<PropertyInfo>& properties() const { return *all_; }
    int indexOf(QStringView propertyName) const;

    bool inheritsFrom(const ClassType& other) const;

private:
    QString name_;
    QString unitName_;
    const ClassType* parent_;
    std::vector<PropertyInfo> own_;
    std::shared_ptr<const std::vector<PropertyInfo>> all_;
};

} // namespace soap
