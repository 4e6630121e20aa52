/*
 * Reads a module's embedded catalogue text, lets CatalogueParser build the descriptors, and
 * replays the finished lists into the SOAP registries. Ports and type steps hold raw pointers to
 * descriptors owned by this module, so unregisterAll has to run before a registered module is
 * destroyed. Registering changes nothing in the module itself; the order of the lists, set by the
 * parser, decides the order of registration.
 */
#include "services/catalogue_module.h"

#include "services/catalogue_parser.h"

#include <QFile>

#include <stdexcept>

// Resources of a static library must be initialised by hand, and outside any namespace.
static void initCatalogueResources()
{
    Q_INIT_RESOURCE(services);
}

namespace services {

CatalogueModule::CatalogueModule() = default;
CatalogueModule::~CatalogueModule() = default;

std::unique_ptr<CatalogueModule> CatalogueModule::parse(const QByteArray& text, const CatalogueSettings& settings)
{
    return CatalogueParser(settings).parse(text);
}

std::unique_ptr<CatalogueModule> CatalogueModule::load(const QString& moduleName, const CatalogueSettings& settings)
{
    // Has to come before the open below, because the resource path does not exist until the static
    // library's resources are registered.
    initCatalogueResources();
    QFile file(QStringLiteral(":/services/catalogue/%1.catalog").arg(moduleName));
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("no catalogue for module " + moduleName.toStdString());
    auto module = parse(file.readAll(), settings);
    // unregisterAll removes entries by unit name, so the name inside the file must be the one the
    // caller asked for.
    if (module->unitName() != moduleName)
        throw std::runtime_error("catalogue of " + moduleName.toStdString() + " names unit "
                                 + module->unitName().toStdString());
    return module;
}

const soap::ClassType* CatalogueModule::classType(const QString& name) const
{
    for (const auto& c : classes_)
        if (c->name() == name)
            return c.get();
    return nullptr;
}

const soap::TypeInfo* CatalogueModule::typeInfo(const QString& name) const
{
    for (const auto& t : infos_)
        if (t->name() == name)
            return t.get();
    return nullptr;
}

void CatalogueModule::registerAll(soap::InvokableRegistry& interfaces, soap::TypeRegistry& types) const
{
    for (const Port& port : ports_) {
        interfaces.registerInterface(*port.type, port.nameSpace, port.encoding, QString(), QString());
        interfaces.registerDefaultSoapAction(*port.type, port.soapAction);
        if (port.document)
            interfaces.registerInvokeOptions(*port.type, soap::InvokeDocument);
        for (const MethodDescription& m : port.methods) {
            interfaces.registerMethodInfo(*port.type, m.operation, QString(), m.extraInfo, m.flags);
            for (const ParamDescription& p : m.params)
                interfaces.registerParamInfo(*port.type, m.operation, p.parameter, QString(), p.extraInfo, p.flags);
        }
    }
    // A replay in file order. The parser accepts an item name only after its class, so the class
    // step has already run when its property name is registered.
    for (const TypeStep& step : steps_) {
        switch (step.kind) {
        case TypeStep::Kind::Class:
            types.registerXSClass(*step.classType, step.nameSpace, step.name, step.externalName, false,
                                  soap::MultiRefOption::Default);
            break;
        case TypeStep::Kind::Info:
            types.registerXSInfo(*step.typeInfo, step.nameSpace, step.name, step.externalName);
            break;
        case TypeStep::Kind::ExternalPropName:
            types.registerExternalPropName(*step.classType, step.property, step.text);
            break;
        }
    }
}

// Removal goes by unit name, not by walking the lists, so it does not depend on how far an
// interrupted registerAll got.
void CatalogueModule::unregisterAll(soap::InvokableRegistry& interfaces, soap::TypeRegistry& types) const
{
    interfaces.removeUnit(unitName_);
    types.removeUnit(unitName_);
}

} // namespace services
