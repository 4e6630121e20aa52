/*
 * Turns a Remotable and everything nested in it into XML text. toXml picks the root's name and
 * name space, then write and writeProperty call each other down the object tree, with arrays going
 * through writeArray and writeItem. Names and name spaces come from the registry, while each
 * property's kind and flags decide the form of its element. The code relies on the checks made by
 * Remotable::set and does not repeat them.
 */
#include "platform/soap/xml_writer.h"

#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace soap {

namespace {

const QString kXsi = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");

void writeNil(QXmlStreamWriter& out, const QString& ns, const QString& name)
{
    out.writeStartElement(ns, name);
    out.writeAttribute(kXsi, QStringLiteral("nil"), QStringLiteral("true"));
    out.writeEndElement();
}

QString itemNameFromText(const QString& text)
{
    // Text holding ArrayItemName="Row" yields Row; without a match the empty result makes
    // writeArray fall back to other names.
    static const QRegularExpression re(QStringLiteral("ArrayItemName=\"([^\"]*)\""));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString scalarText(const PropertyInfo& p, const Value& v)
{
    if (const auto* s = std::get_if<QString>(&v))
        return *s;
    if (const auto* i = std::get_if<qint64>(&v))
        return QString::number(*i);
    // Seventeen significant digits let a double be read back exactly, at the price of longer text:
    // 0.1 becomes 0.10000000000000001.
    if (const auto* d = std::get_if<double>(&v))
        return QString::number(*d, 'g', 17);
    if (const auto* b = std::get_if<bool>(&v))
        return *b ? QStringLiteral("true") : QStringLiteral("false");
    if (const auto* e = std::get_if<EnumValue>(&v))
        return p.typeInfo ? p.typeInfo->enumValues().value(e->ordinal) : QString::number(e->ordinal);
    if (const auto* dt = std::get_if<std::unique_ptr<XsDateTime>>(&v))
        return (*dt)->toXsString();
    if (const auto* dec = std::get_if<std::unique_ptr<XsDecimal>>(&v))
        return (*dec)->toXsString();
    if (const auto* var = std::get_if<QVariant>(&v))
        return var->toString();
    return {};
}

// Copies a stored XML document (a returned data set's schema) token by token; text that is not
// well-formed XML is written as escaped characters instead.
void copyXml(QXmlStreamWriter& out, const QString& xml)
{
    // The whole text is parsed once before anything is copied, because tokens already sent to the
    // writer could not be taken back if an error came later.
    QXmlStreamReader check(xml);
    while (!check.atEnd())
        check.readNext();
    if (check.hasError()) {
        out.writeCharacters(xml);
        return;
    }
    QXmlStreamReader in(xml);
    while (!in.atEnd()) {
        in.readNext();
        // Document tokens must be skipped: a start would put an XML declaration inside the
        // message, and an end would close the elements still open around the copy.
        if (in.tokenType() != QXmlStreamReader::StartDocument && in.tokenType() != QXmlStreamReader::EndDocument)
            out.writeCurrentToken(in);
    }
}

} // namespace

XmlWriter::XmlWriter(const TypeRegistry& registry) : registry_(registry) {}

QString XmlWriter::namespaceOf(const ClassType& type) const
{
    const TypeRegistration* reg = registry_.findClass(type);
    return reg ? reg->nameSpace : QString();
}

QString XmlWriter::toXml(const Remotable& object, const QString& elementName) const
{
    const TypeRegistration* reg = registry_.findClass(object.type());
    QString name = elementName;
    // An empty elementName falls back to the registered XML name, then to the class's own name.
    if (name.isEmpty())
        name = reg ? reg->xmlName() : object.type().name();
    QString xml;
    QXmlStreamWriter out(&xml);
    // Called before the root is started, so the xsi prefix is declared there once and serves each
    // nil attribute below.
    out.writeNamespace(kXsi, QStringLiteral("xsi"));
    write(out, object, reg ? reg->nameSpace : QString(), name);
    return xml;
}

void XmlWriter::write(QXmlStreamWriter& out, const Remotable& object, const QString& nameSpace,
                      const QString& elementName) const
{
    out.writeStartElement(nameSpace, elementName);
    // The element itself takes the name space given by the caller, but its properties take the one
    // registered for the object's actual class, which may differ.
    const QString ownNs = namespaceOf(object.type());
    for (int i = 0; i < object.propertyCount(); ++i)
        if (object.isStored(i))
            writeProperty(out, object, i, ownNs);
    out.writeEndElement();
}

void XmlWriter::writeProperty(QXmlStreamWriter& out, const Remotable& object, int index, const QString& nameSpace) const
{
    const PropertyInfo& p = object.property(index);
    const Value& v = object.get(index);
    const QString ns = (p.flags & FlagUnqualified) ? QString() : nameSpace;
    // Optional properties never set do not get here, since write skips them. An empty one that is
    // not nillable still leaves an empty element.
    if (std::holds_alternative<std::monostate>(v)) {
        if (p.isNillable())
            writeNil(out, ns, p.name);
        else
            out.writeEmptyElement(ns, p.name);
        return;
    }
    if (const auto* nested = std::get_if<std::unique_ptr<Remotable>>(&v)) {
        // Dereferenced without a test because Remotable::set stores a null object as monostate,
        // handled above.
        write(out, **nested, ns, p.name);
        return;
    }
    if (std::holds_alternative<Array>(v)) {
        writeArray(out, object, index, ns);
        return;
    }
    // The kind is tested because a plain String holds the same QString alternative; without this
    // branch the markup would be written escaped.
    if (p.kind == ValueKind::XmlDocument) {
        out.writeStartElement(ns, p.name);
        copyXml(out, std::get<QString>(v));
        out.writeEndElement();
        return;
    }
    out.writeTextElement(ns, p.name, scalarText(p, v));
}

void XmlWriter::writeArray(QXmlStreamWriter& out, const Remotable& object, int index, const QString& elementNs) const
{
    const PropertyInfo& p = object.property(index);
    const Array& array = std::get<Array>(object.get(index));
    // The item name comes from the text registered for the property, then from the array's item
    // type name, and without a descriptor from the property itself.
    QString itemName = itemNameFromText(registry_.externalPropName(object.type(), p.name));
    const TypeRegistration* arrayReg = p.typeInfo ? registry_.findInfo(*p.typeInfo) : nullptr;
    if (itemName.isEmpty())
        itemName = p.typeInfo ? p.typeInfo->itemTypeName() : p.name;
    // Three items give three sibling elements with no wrapper, and an empty array writes nothing
    // at all. In the wrapped form below, an empty array still leaves its wrapper element.
    if (p.flags & FlagUnbounded) {
        // A repeating element: each item is an element of the property's own name space.
        for (const ArrayItem& item : array.items)
            writeItem(out, p.typeInfo, item, elementNs, itemName);
        return;
    }
    // The wrapper belongs to the property's name space, its items to the one the array type is
    // registered under, when it is registered.
    const QString itemNs = arrayReg ? arrayReg->nameSpace : elementNs;
    out.writeStartElement(elementNs, p.name);
    for (const ArrayItem& item : array.items)
        writeItem(out, p.typeInfo, item, itemNs, itemName);
    out.writeEndElement();
}

void XmlWriter::writeItem(QXmlStreamWriter& out, const TypeInfo* array, const ArrayItem& item, const QString& ns,
                          const QString& name) const
{
    if (const auto* object = std::get_if<std::unique_ptr<Remotable>>(&item)) {
        write(out, **object, ns, name);
    } else if (const auto* e = std::get_if<EnumValue>(&item)) {
        // Without an enumeration descriptor the bare ordinal is written instead of a member name.
        const TypeInfo* type = array ? array->itemEnum() : nullptr;
        out.writeTextElement(ns, name, type ? type->enumValues().value(e->ordinal) : QString::number(e->ordinal));
    } else if (const auto* s = std::get_if<QString>(&item)) {
        out.writeTextElement(ns, name, *s);
    } else if (const auto* i = std::get_if<qint64>(&item)) {
        out.writeTextElement(ns, name, QString::number(*i));
    } else if (const auto* var = std::get_if<QVariant>(&item)) {
        // A null variant becomes nil whatever the property's nillable flag says, so the item keeps
        // its place in the sequence.
        if (var->isNull())
            writeNil(out, ns, name);
        else
            out.writeTextElement(ns, name, var->toString());
    }
}

} // namespace soap
