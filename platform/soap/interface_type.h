#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/soap_types.h"

#include <QString>

#include <vector>

namespace soap {

struct ERP_SOAP_EXPORT ParameterType {
    QString name;
    QString typeName; // the declared type's name
    ParamDirection direction = ParamDirection::In;
};

struct ERP_SOAP_EXPORT OperationType {
    QString name;
    QString resultType; // empty for an operation without result
    std::vector<ParameterType> parameters;
};

// An invokable interface's own description (base IInvokable): what the interface type is to the
// interface registry. Its operations are in slot order.
struct ERP_SOAP_EXPORT InterfaceType {
    QString name;
    QString guid;     // "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"
    QString unitName; // the module that declares it
    std::vector<OperationType> operations;
};

} // namespace soap
