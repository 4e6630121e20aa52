#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/soap_types.h"

#include <QString>

namespace soap {

class ClassType;
class TypeInfo;

// One published property of a message class, in declaration order.
struct ERP_SOAP_EXPORT PropertyInfo {
    QString name;
    ValueKind kind = ValueKind::String;
    unsigned flags = 0;
    QString typeName;                     // the XML type name ("string", "ArrayOfint", "Pessoa")
    const ClassType* classType = nullptr; // Object: the declared class
    const TypeInfo* typeInfo = nullptr;   // Array and Enumeration: the type

    bool isOptional() const { return flags & FlagOptional; }
    bool isNillable() const { return flags & FlagNillable; }
    // Properties that own what they hold and free it in the destructor.
    bool holdsObject() const
    {
        return kind == ValueKind::Object || kind == ValueKind::DateTime || kind == ValueKind::Decimal;
    }
};

} // namespace soap
