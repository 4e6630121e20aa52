/*
 * Turns catalogue text into a CatalogueModule in two passes. parse cuts the buffer into lines and
 * fields, readLine picks a reader by the first field, and the readers append descriptors and
 * registration steps to module_ while noting property and array item types by name. resolve then
 * looks those names up, when the tables hold the whole file. Fields, interning keys and pending
 * type names are views into the caller's buffer, which must stay unchanged until parse returns.
 * The lookup tables are not cleared, so each file needs a fresh parser, as CatalogueModule::parse
 * provides.
 */
#include "services/catalogue_parser.h"

#include <charconv>
#include <stdexcept>

namespace services {

namespace {

using soap::ValueKind;

struct Builtin {
    std::string_view name;
    ValueKind kind;
};

// These names are tried before the file's own types, so a declared type with the same name could
// not be reached from a property or an array. The blank in "XML document" is harmless because
// fields are split at tabs alone.
constexpr Builtin kBuiltins[] = {
    {"string", ValueKind::String},     {"int", ValueKind::Int},
    {"long", ValueKind::Long},         {"short", ValueKind::Short},
    {"unsignedByte", ValueKind::UnsignedByte}, {"double", ValueKind::Double},
    {"boolean", ValueKind::Boolean},   {"dateTime", ValueKind::DateTime},
    {"decimal", ValueKind::Decimal},   {"anyType", ValueKind::Variant},
    {"XML document", ValueKind::XmlDocument},
};

const Builtin* builtin(std::string_view name)
{
    for (const Builtin& b : kBuiltins)
        if (b.name == name)
            return &b;
    return nullptr;
}

// Splits one line at tabs, without copying.
std::vector<std::string_view> splitFields(std::string_view line)
{
    std::vector<std::string_view> fields;
    size_t start = 0;
    // The rest after the last tab is pushed as well, so the result has at least one field and f[0]
    // is valid in readLine. Two tabs in a row give an empty field between them.
    while (true) {
        const size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos)
            return fields;
        start = tab + 1;
    }
}

soap::ParamDirection direction(std::string_view d)
{
    if (d == "inout")
        return soap::ParamDirection::InOut;
    if (d == "out")
        return soap::ParamDirection::Out;
    return soap::ParamDirection::In;
}

} // namespace

CatalogueParser::CatalogueParser(const CatalogueSettings& settings) : settings_(settings) {}

std::unique_ptr<CatalogueModule> CatalogueParser::parse(const QByteArray& data)
{
    // The module's constructor is private and open to this class as a friend; std::make_unique
    // could not call it.
    module_.reset(new CatalogueModule());
    const std::string_view all(data.constData(), size_t(data.size()));
    size_t start = 0;
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        // Accepts files with CRLF line ends; otherwise the last field would carry the '\r' and
        // comparisons such as "rpc" would fail.
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // Counted before blank and comment lines are skipped, so that the number in an error
        // matches the line in the file.
        ++lineNumber_;
        if (!line.empty() && line.front() != '#')
            readLine(splitFields(line));
        // Steps over the newline. For a last line without one, end is the buffer size, so start
        // passes it and the loop stops.
        start = end + 1;
    }
    if (module_->unitName_.isEmpty())
        fail("no unit line");
    resolve();
    // module_ is a member, so returning it needs the explicit move; the parser holds no module
    // afterwards.
    return std::move(module_);
}

void CatalogueParser::readLine(const Fields& f)
{
    const std::string_view kind = f[0];
    // n counts the record word too, hence the n - 1 in the message: a port line needs 7 entries
    // and is reported as taking 6 fields. Once this has passed, the readers index f without
    // further checks.
    auto need = [&](size_t n) {
        if (f.size() != n)
            fail(std::string(kind) + " takes " + std::to_string(n - 1) + " fields");
    };
    if (kind == "unit") {
        need(2);
        // Ports and types copy this name as they are created, so the unit line belongs above them.
        module_->unitName_ = text(f[1]);
    } else if (kind == "ns") {
        need(3);
        // Stored with its placeholders already replaced. Aliases are looked up while lines are
        // read, so an ns line has to stand above its first use, unlike type declarations.
        namespaces_.insert(text(f[1]), settings_.expand(text(f[2])));
    } else if (kind == "port") {
        need(7);
        readPort(f);
    } else if (kind == "op") {
        need(3);
        readOperation(f);
    } else if (kind == "arg") {
        need(4);
        readArgument(f);
    } else if (kind == "method") {
        need(3);
        readMethod(f);
    } else if (kind == "param") {
        need(4);
        readParam(f);
    } else if (kind == "enum") {
        need(5);
        readInfo(f, soap::TypeInfo::Kind::Enumeration);
    } else if (kind == "array") {
        need(5);
        readInfo(f, soap::TypeInfo::Kind::Array);
    } else if (kind == "stream") {
        need(4);
        readInfo(f, soap::TypeInfo::Kind::ByteStream);
    } else if (kind == "alias") {
        need(4);
        readInfo(f, soap::TypeInfo::Kind::Alias);
    } else if (kind == "class") {
        need(4);
        readClass(f);
    } else if (kind == "prop") {
        need(4);
        readProperty(f);
    } else if (kind == "element") {
        need(3);
        readElement(f);
    } else if (kind == "itemname") {
        need(4);
        readItemName(f);
    } else {
        fail("unknown record " + std::string(kind));
    }
}

void CatalogueParser::readPort(const Fields& f)
{
    auto type = std::make_unique<soap::InterfaceType>();
    type->name = text(f[1]);
    type->guid = text(f[2]);
    type->unitName = module_->unitName_;
    CatalogueModule::Port port;
    // The pointer stays valid when the unique_ptr moves into interfaces_ below, since the object
    // itself does not move.
    port.type = type.get();
    port.nameSpace = nameSpace(f[3]);
    port.encoding = text(f[4]);
    port.soapAction = expanded(f[5]);
    if (f[6] != "document" && f[6] != "rpc")
        fail("style must be document or rpc");
    port.document = f[6] == "document";
    // Both lists grow together and only after the style check, so their last entries belong to the
    // same port; readMethod relies on that.
    module_->interfaces_.push_back(std::move(type));
    module_->ports_.push_back(std::move(port));
}

soap::InterfaceType& CatalogueParser::currentInterface()
{
    if (module_->interfaces_.empty())
        fail("operation outside a port");
    return *module_->interfaces_.back();
}

void CatalogueParser::readOperation(const Fields& f)
{
    currentInterface().operations.push_back({text(f[1]), text(f[2]), {}});
}

void CatalogueParser::readArgument(const Fields& f)
{
    auto& ops = currentInterface().operations;
    if (ops.empty())
        fail("argument outside an operation");
    ops.back().parameters.push_back({text(f[1]), text(f[2]), direction(f[3])});
}

void CatalogueParser::readMethod(const Fields& f)
{
    auto& ops = currentInterface().operations;
    if (ops.empty())
        fail("method description outside an operation");
    // ports_ cannot be empty here, because currentInterface has already failed if no port was
    // read.
    module_->ports_.back().methods.push_back({ops.back().name, expanded(f[1]), flags(f[2]), {}});
}

void CatalogueParser::readParam(const Fields& f)
{
    auto& methods = module_->ports_.back().methods;
    // The name comparison catches a param line that follows a new op without its own method line;
    // it would otherwise be attached to the previous operation's description.
    if (methods.empty() || methods.back().operation != currentInterface().operations.back().name)
        fail("parameter description before its method description");
    methods.back().params.push_back({text(f[1]), expanded(f[2]), flags(f[3])});
}

void CatalogueParser::readInfo(const Fields& f, soap::TypeInfo::Kind kind)
{
    const QString name = text(f[1]);
    // Classes and other types share one set of names, because a property or array item refers to
    // its type by name alone.
    if (infos_.contains(name) || classes_.contains(name))
        fail("type declared twice: " + name.toStdString());
    auto info = std::make_unique<soap::TypeInfo>(kind, name, module_->unitName_);
    // An array's item type may be declared further down, so just its name is noted for resolve.
    // f[4] exists for enumerations and arrays, whose records were checked for five entries; an
    // alias needs nothing more than its names.
    if (kind == soap::TypeInfo::Kind::Enumeration)
        info->setEnumValues(text(f[4]).split(u','));
    else if (kind == soap::TypeInfo::Kind::Array)
        pendingItems_.emplace_back(info.get(), f[4]);
    else if (kind == soap::TypeInfo::Kind::ByteStream)
        info->setItem(ValueKind::UnsignedByte, QStringLiteral("unsignedByte"));
    const XmlIdentity id{nameSpace(f[2]), text(f[3])};
    identities_.insert(info.get(), id);
    infos_.insert(name, info.get());
    CatalogueModule::TypeStep step;
    step.kind = CatalogueModule::TypeStep::Kind::Info;
    step.typeInfo = info.get();
    addTypeStep(std::move(step), name, id);
    module_->infos_.push_back(std::move(info));
}

// A class, or an element class after its base: it takes the next members and item names.
void CatalogueParser::declareClass(const QString& name, std::unique_ptr<soap::ClassType> type, const XmlIdentity& id)
{
    // The maps, the pending list and the step take the raw pointer first; ownership goes to the
    // module in the last line. The new entry at the back of pendingClasses_ is where following
    // prop lines go.
    identities_.insert(type.get(), id);
    classes_.insert(name, type.get());
    pendingClasses_.push_back({type.get(), {}});
    CatalogueModule::TypeStep step;
    step.kind = CatalogueModule::TypeStep::Kind::Class;
    step.classType = type.get();
    addTypeStep(std::move(step), name, id);
    module_->classes_.push_back(std::move(type));
}

void CatalogueParser::readClass(const Fields& f)
{
    const QString name = text(f[1]);
    if (infos_.contains(name) || classes_.contains(name))
        fail("type declared twice: " + name.toStdString());
    auto type = std::make_unique<soap::ClassType>(name, module_->unitName_);
    const XmlIdentity id{nameSpace(f[2]), text(f[3])};
    declareClass(name, std::move(type), id);
}

void CatalogueParser::readProperty(const Fields& f)
{
    // Element classes add no members of their own.
    if (pendingClasses_.empty() || pendingClasses_.back().type->parent())
        fail("property outside a class");
    // The type stays an unresolved name, so a property can refer to a class declared later or to
    // its own class.
    pendingClasses_.back().properties.push_back({text(f[1]), f[2], flags(f[3])});
}

void CatalogueParser::readElement(const Fields& f)
{
    const QString name = text(f[1]);
    // Looked up at once, unlike a property's type, because the new descriptor needs its parent on
    // construction. This also keeps a base ahead of its element class in pendingClasses_.
    soap::ClassType* base = classes_.value(text(f[2]), nullptr);
    if (!base)
        fail("element class before its base " + std::string(f[2]));
    if (infos_.contains(name) || classes_.contains(name))
        fail("type declared twice: " + name.toStdString());
    auto type = std::make_unique<soap::ClassType>(name, module_->unitName_, base);
    // With the base's identity, an element class OrderElem on a class whose XML name is Order is
    // registered as OrderElem with the external name Order.
    const XmlIdentity id = identities_.value(base);
    declareClass(name, std::move(type), id);
}

void CatalogueParser::readItemName(const Fields& f)
{
    const soap::ClassType* owner = classes_.value(text(f[1]), nullptr);
    if (!owner)
        fail("item name for an unknown class " + std::string(f[1]));
    // Goes straight into steps_ without addTypeStep, since it names a property and has no XML
    // identity of its own.
    CatalogueModule::TypeStep step;
    step.kind = CatalogueModule::TypeStep::Kind::ExternalPropName;
    step.classType = owner;
    step.property = text(f[2]);
    step.text = expanded(f[3]);
    module_->steps_.push_back(std::move(step));
}

void CatalogueParser::addTypeStep(CatalogueModule::TypeStep step, const QString& internalName, const XmlIdentity& id)
{
    step.nameSpace = id.nameSpace;
    step.name = internalName;
    // An empty external name means that the internal and XML names are the same.
    if (internalName != id.xmlName)
        step.externalName = id.xmlName;
    module_->steps_.push_back(std::move(step));
}

// Tries built-ins, then classes, then the other types. A built-in keeps the catalogue's word as
// its type name; the rest report their XML name, which may differ from the name used for the
// lookup.
soap::PropertyInfo CatalogueParser::propertyFor(const PendingProperty& p) const
{
    soap::PropertyInfo info;
    info.name = p.name;
    info.flags = p.flags;
    if (const Builtin* b = builtin(p.type)) {
        info.kind = b->kind;
        info.typeName = QString::fromUtf8(p.type.data(), qsizetype(p.type.size()));
        return info;
    }
    const QString typeName = QString::fromUtf8(p.type.data(), qsizetype(p.type.size()));
    if (soap::ClassType* c = classes_.value(typeName, nullptr)) {
        info.kind = ValueKind::Object;
        info.classType = c;
        info.typeName = identities_.value(c).xmlName;
        return info;
    }
    const soap::TypeInfo* t = infos_.value(typeName, nullptr);
    if (!t)
        fail("unknown type " + typeName.toStdString() + " of property " + p.name.toStdString());
    info.typeName = identities_.value(t).xmlName;
    switch (t->kind()) {
    case soap::TypeInfo::Kind::Enumeration:
        info.kind = ValueKind::Enumeration;
        info.typeInfo = t;
        break;
    // An alias is carried as a plain string: its XML name stays in typeName, but no descriptor is
    // attached.
    case soap::TypeInfo::Kind::Alias:
        info.kind = ValueKind::String;
        break;
    // Arrays and byte streams both end here; readInfo has already given a stream its unsignedByte
    // items.
    default:
        info.kind = ValueKind::Array;
        info.typeInfo = t;
        break;
    }
    return info;
}

void CatalogueParser::resolve()
{
    lineNumber_ = 0; // errors from here on concern the file as a whole
    for (auto& [array, itemType] : pendingItems_) {
        const QString item = QString::fromUtf8(itemType.data(), qsizetype(itemType.size()));
        // Items can be built-ins, classes or enumerations. The name of another array, a stream or
        // an alias ends in the failure below, even though it is declared.
        if (const Builtin* b = builtin(itemType))
            array->setItem(b->kind, item);
        else if (const soap::ClassType* c = classes_.value(item, nullptr))
            array->setItem(ValueKind::Object, identities_.value(c).xmlName, c);
        else if (const soap::TypeInfo* e = infos_.value(item, nullptr); e && e->kind() == soap::TypeInfo::Kind::Enumeration)
            array->setItem(ValueKind::Enumeration, identities_.value(e).xmlName, nullptr, e);
        else
            fail("unknown item type " + item.toStdString() + " of array " + array->name().toStdString());
    }
    // In file order, so that a base class has its properties before its element class.
    for (PendingClass& pending : pendingClasses_) {
        std::vector<soap::PropertyInfo> props;
        props.reserve(pending.properties.size());
        for (const PendingProperty& p : pending.properties)
            props.push_back(propertyFor(p));
        pending.type->setOwnProperties(std::move(props));
    }
}

// Keyed by the view, so a repeated field is found without converting it again, and the returned
// copies share one QString buffer.
QString CatalogueParser::text(std::string_view field)
{
    if (field == "-")
        return {};
    auto it = interned_.find(field);
    if (it == interned_.end())
        it = interned_.emplace(field, QString::fromUtf8(field.data(), qsizetype(field.size()))).first;
    return it->second;
}

QString CatalogueParser::expanded(std::string_view field)
{
    QString result = text(field);
    qsizetype at = 0;
    while ((at = result.indexOf(QStringLiteral("${"), at)) >= 0) {
        const qsizetype close = result.indexOf(u'}', at);
        if (close < 0)
            fail("unclosed ${ in " + result.toStdString());
        const QString uri = namespaces_.value(result.mid(at + 2, close - at - 2));
        // An undeclared alias and one declared with an empty URI are both refused here; nameSpace
        // accepts the latter because it tests for presence.
        if (uri.isEmpty())
            fail("unknown namespace alias in " + result.toStdString());
        result.replace(at, close - at + 1, uri);
        at += uri.size();
    }
    return result;
}

QString CatalogueParser::nameSpace(std::string_view alias) const
{
    const auto it = namespaces_.constFind(QString::fromUtf8(alias.data(), qsizetype(alias.size())));
    if (it == namespaces_.constEnd())
        fail("unknown namespace alias " + std::string(alias));
    return *it;
}

unsigned CatalogueParser::flags(std::string_view field) const
{
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
    // The whole field must be a decimal number that fits: "12x" stops before the x, and "-", an
    // empty field or an overflowing value is refused as well. No flags is therefore written as 0.
    if (ec != std::errc() || end != field.data() + field.size())
        fail("bad flags " + std::string(field));
    return value;
}

void CatalogueParser::fail(const std::string& why) const
{
    const std::string where = lineNumber_ > 0 ? "line " + std::to_string(lineNumber_) + ": " : std::string();
    throw std::runtime_error("catalogue of " + module_->unitName_.toStdString() + ": " + where + why);
}

} // namespace services
