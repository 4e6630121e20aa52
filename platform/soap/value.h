#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/xs_date_time.h"
#include "platform/soap/xs_decimal.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <variant>
#include <vector>

namespace soap {

class Remotable;

// An enumeration value: the ordinal of its member (0 is the first member and the unset value).
struct ERP_SOAP_EXPORT EnumValue {
    int ordinal = 0;
    bool operator==(const EnumValue&) const = default;
};

// One item of an array property: a message object, an enumeration value, a string, an int or a
// variant.
using ArrayItem = std::variant<std::unique_ptr<Remotable>, EnumValue, QString, qint64, QVariant>;

// An array property's value: a counted sequence of items of the array type's item kind.
struct ERP_SOAP_EXPORT Array {
    std::vector<ArrayItem> items;
};

// What a property holds. monostate is "no value" (null object, null string, unassigned array):
// such a property is written as nil when it is nillable.
using Value = std::variant<std::monostate, QString, qint64, double, bool, EnumValue, QVariant,
                           std::unique_ptr<XsDateTime>, std::unique_ptr<XsDecimal>,
                           std::unique_ptr<Remotable>, Array>;

} // namespace soap
