#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/soap_types.h"

#include <QString>
#include <QStringList>

namespace soap {

class ClassType;

// Descriptor of a registered non-class type: an enumeration, an array, a simple alias of
// string or a byte stream. Owned by whoever registers it; the registries only point at it.
class ERP_SOAP_EXPORT TypeInfo {
public:
    enum class Kind { Enumeration, Array, Alias, ByteStream };

    TypeInfo(Kind kind, QString name, QString unitName);

    Kind kind() const { return kind_; }
    const QString& name() const { return name_; }
    const QString& unitName() const { return unitName_; }

    // Enumerations: the members' names, which are also their XML texts; the ordinal is the index.
    const QStringList& enumValues() const { return enumValues_; }
    void setEnumValues(QStringList values) { enumValues_ = std::move(values); }
    int ordinalOf(QStringView valueName) const;

    // Arrays: what an item holds. itemTypeName is the item's XML type name.
    ValueKind itemKind() const { return itemKind_; }
    const QString& itemTypeName() const { return itemTypeName_; }
    const ClassType* itemClass() const { return itemClass_; }
    const TypeInfo* itemEnum() const { return itemEnum_; }
    void setItem(ValueKind kind, QString xmlTypeName, const ClassType* itemClass = nullptr,
                 const TypeInfo* itemEnum = nullptr);

private:
    Kind kind_;
    QString name_;
    QString unitName_;
    QStringList enumValues_;
    ValueKind itemKind_ = ValueKind::String;
    QString itemTypeName_;
    const ClassType* itemClass_ = nullptr;
    const TypeInfo* itemEnum_ = nullptr;
};

} // namespace soap
