#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/class_type.h"
#include "platform/soap/value.h"

#include <QDateTime>

#include <vector>

namespace soap {

// The remotable base: a message object whose published properties, kinds and flags come from
// its ClassType. Optional properties (flag 1) have a "specified" companion that their setter
// sets and their stored test returns; other properties are always stored. The object owns its
// nested objects, date-time and decimal values and array items.
class ERP_SOAP_EXPORT Remotable {
public:
    explicit Remotable(const ClassType& type);
    // Frees the items of every array of objects (in declaration order), then every object-valued
    // property (nested objects, date-times, decimals) in declaration order.
    virtual ~Remotable();
    Remotable(const Remotable&) = delete;
    Remotable& operator=(const Remotable&) = delete;

    const ClassType& type() const { return *type_; }
    int propertyCount() const { return int(values_.size()); }
    const PropertyInfo& property(int index) const;
    // Throws std::out_of_range for a name the class does not publish.
    int indexOf(QStringView propertyName) const;

    // Stores the value and, for an optional property, marks it specified. Throws
    // std::invalid_argument when the value does not fit the property's kind or type.
    void set(int index, Value value);
    void set(QStringView propertyName, Value value) { set(indexOf(propertyName), std::move(value)); }
    const Value& get(int index) const;
    const Value& get(QStringView propertyName) const { return get(indexOf(propertyName)); }

    // The stored test: whether the property goes into the XML sent.
    bool isStored(int index) const;
    bool isStored(QStringView propertyName) const { return isStored(indexOf(propertyName)); }

    // Typed setters for the common kinds.
    void setString(QStringView name, const QString& value) { set(name, value); }
    void setInteger(QStringView name, qint64 value) { set(name, value); }
    void setBoolean(QStringView name, bool value) { set(name, value); }
    void setDouble(QStringView name, double value) { set(name, value); }
    void setDateTime(QStringView name, const QDateTime& value);
    void setDecimal(QStringView name, const QString& decimalText);
    // Sets an enumeration property by member name; throws for a name the type does not have.
    void setEnum(QStringView name, QStringView valueName);
    // Creates a nested object of the property's declared class, stores it and returns it.
    Remotable* createObject(QStringView name);

    // Typed reads; a property without value reads as the kind's default.
    QString stringValue(QStringView name) const;
    qint64 integerValue(QStringView name) const;
    Remotable* object(QStringView name) const;
    const Array* array(QStringView name) const;
    QString enumName(QStringView name) const;

private:
    const ClassType* type_;
    std::vector<Value> values_;
    std::vector<bool> specified_;
};

} // namespace soap
