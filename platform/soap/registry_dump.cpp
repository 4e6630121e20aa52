/*
 * Turns the contents of both registries into text by walking the lists they return and appending
 * to a single string. Each record passes through one helper that puts tabs between the fields and
 * a newline at the end. An interface expands into its operations, methods and parameters, while a
 * type registration is written according to its kind.
 */
#include "platform/soap/registry_dump.h"

#include <QStringList>

namespace soap {

namespace {

void line(QString& out, std::initializer_list<QString> fields)
{
    out += QStringList(fields).join(u'\t');
    out += u'\n';
}

void dumpInterface(QString& out, const InterfaceEntry& e)
{
    const InterfaceType& t = *e.type;
    line(out, {QStringLiteral("interface"), t.unitName, t.name, t.guid, e.nameSpace, e.encoding, e.soapAction,
               e.isDocument() ? QStringLiteral("document") : QStringLiteral("rpc")});
    // Slots are numbered from 1 by position in the descriptor: the first operation prints 1, the
    // second 2.
    int slot = 0;
    for (const OperationType& op : t.operations)
        line(out, {QStringLiteral("operation"), t.name, QString::number(++slot), op.name});
    for (const MethodInfo& m : e.methods) {
        line(out, {QStringLiteral("method"), t.name, m.operation, m.extraInfo, QString::number(m.flags)});
        // Parameters sit in one flat list per interface, so they are filtered by operation to
        // appear beneath their method.
        for (const ParamInfo& p : e.params)
            if (p.operation == m.operation)
                line(out, {QStringLiteral("param"), t.name, p.operation, p.parameter, p.extraInfo,
                           QString::number(p.flags)});
    }
}

void dumpClass(QString& out, const TypeRegistration& r)
{
    const ClassType& c = *r.classType;
    line(out, {QStringLiteral("class"), c.unitName(), r.nameSpace, r.xmlName(), c.name(),
               c.parent() ? c.parent()->name() : QStringLiteral("TRemotable")});
    // Inherited members are left out here; the base name on the class line tells where to find
    // them.
    for (const PropertyInfo& p : c.ownProperties())
        line(out, {QStringLiteral("member"), c.unitName(), c.name(), p.name, p.typeName, QString::number(p.flags)});
}

void dumpInfo(QString& out, const TypeRegistration& r)
{
    const TypeInfo& t = *r.typeInfo;
    switch (t.kind()) {
    case TypeInfo::Kind::Enumeration:
        line(out, {QStringLiteral("enum"), t.unitName(), r.nameSpace, r.xmlName(), t.enumValues().join(u',')});
        break;
    case TypeInfo::Kind::Array:
    // Byte streams share the array line, with their item type name as the last field.
    case TypeInfo::Kind::ByteStream:
        line(out, {QStringLiteral("array"), t.unitName(), r.nameSpace, r.xmlName(), t.itemTypeName()});
        break;
    case TypeInfo::Kind::Alias:
        line(out, {QStringLiteral("alias"), t.unitName(), r.nameSpace, r.xmlName()});
        break;
    }
}

} // namespace

QString RegistryDump::interfaces(const InvokableRegistry& registry)
{
    QString out;
    // The registry's lock is released once the list is returned, so units must stay registered
    // while their entries are being read.
    for (const InterfaceEntry* e : registry.interfaces())
        dumpInterface(out, *e);
    return out;
}

QString RegistryDump::types(const TypeRegistry& registry)
{
    QString out;
    for (const TypeRegistration* r : registry.registrations()) {
        switch (r->kind) {
        case TypeRegistration::Kind::Class:
            dumpClass(out, *r);
            break;
        case TypeRegistration::Kind::Info:
            dumpInfo(out, *r);
            break;
        case TypeRegistration::Kind::ExternalPropName:
            line(out, {QStringLiteral("itemname"), r->classType->unitName(), r->classType->name(), r->property, r->text});
            break;
        }
    }
    return out;
}

} // namespace soap
