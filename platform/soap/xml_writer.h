#pragma once

#include "platform/soap/soap_export.h"

#include "platform/soap/remotable.h"
#include "platform/soap/type_registry.h"

#include <QString>

class QXmlStreamWriter;

namespace soap {

// Serialises a message object the way a document/literal peer expects: stored properties only,
// in declaration order; nil for a nillable property without value; arrays as a wrapper element
// holding one element per item (named by the property's ArrayItemName text, else by the item
// type), or, for an unbounded property, as repeated elements; enumerations by member name;
// date-times and decimals in XML Schema form. Element namespaces come from the type registry.
class ERP_SOAP_EXPORT XmlWriter {
public:
    explicit XmlWriter(const TypeRegistry& registry = TypeRegistry::instance());

    // The object as a standalone element, named after its registered XML name (or elementName).
    QString toXml(const Remotable& object, const QString& elementName = {}) const;
    // Writes the object as an element into an open stream.
    void write(QXmlStreamWriter& out, const Remotable& object, const QString& nameSpace,
               const QString& elementName) const;

private:
    void writeProperty(QXmlStreamWriter& out, const Remotable& object, int index, const QString& nameSpace) const;
    void writeArray(QXmlStreamWriter& out, const Remotable& object, int index, const QString& elementNs) const;
    void writeItem(QXmlStreamWriter& out, const TypeInfo* array, const ArrayItem& item, const QString& ns,
                   const QString& name) const;
    QString namespaceOf(const ClassType& type) const;

    const TypeRegistry& registry_;
};

} // namespace soap
