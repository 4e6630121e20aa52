/*
 * Keeps a message object's property values in a vector that runs parallel to its class's property
 * list, and refuses values that do not fit the declared kind. Calls by name become an index first,
 * and the setters end in the indexed set, which runs the value through checked before storing it.
 * Typed reads go the other way and turn a missing value into a default or null. The ClassType is
 * only pointed at, so it must outlive the object, destructor included.
 */
#include "platform/soap/remotable.h"

#include "platform/soap/type_info.h"

#include <limits>
#include <stdexcept>

namespace soap {

namespace {

// Also decides which kinds may be empty: checked accepts "no value" just for the kinds that start
// as monostate here. A Short starts as 0, a String as no value.
Value defaultValue(ValueKind kind)
{
    switch (kind) {
    case ValueKind::Int:
    case ValueKind::Long:
    case ValueKind::Short:
    case ValueKind::UnsignedByte:
        return qint64(0);
    case ValueKind::Double:
        return 0.0;
    case ValueKind::Boolean:
        return false;
    case ValueKind::Enumeration:
        return EnumValue{};
    default:
        return std::monostate{};
    }
}

[[noreturn]] void reject(const PropertyInfo& p, const char* why)
{
    throw std::invalid_argument("property " + p.name.toStdString() + ": " + why);
}

// Integer kinds share qint64 storage, so the narrower limits are enforced here: 40000 passes as
// Int but fails as Short, whose maximum is 32767. Long needs no test.
bool inRange(ValueKind kind, qint64 v)
{
    switch (kind) {
    case ValueKind::Int:
        return v >= std::numeric_limits<qint32>::min() && v <= std::numeric_limits<qint32>::max();
    case ValueKind::Short:
        return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max();
    case ValueKind::UnsignedByte:
        return v >= 0 && v <= 255;
    default:
        return true;
    }
}

bool isInteger(ValueKind kind)
{
    return kind == ValueKind::Int || kind == ValueKind::Long || kind == ValueKind::Short
        || kind == ValueKind::UnsignedByte;
}

// A null object fails even when no class is declared; without a declared class, any other object
// passes.
bool fitsClass(const Remotable* object, const ClassType* declared)
{
    return object && (!declared || object->type().inheritsFrom(*declared));
}

// With three member names, ordinal 2 passes and 3 fails. Without a descriptor only negative
// ordinals are refused.
bool validEnum(const TypeInfo* type, EnumValue v)
{
    return v.ordinal >= 0 && (!type || v.ordinal < type->enumValues().size());
}

void checkItem(const PropertyInfo& p, const ArrayItem& item)
{
    const TypeInfo* array = p.typeInfo;
    // An array without a descriptor takes QVariant items only. Kinds that have no alternative of
    // their own in ArrayItem, such as Double or DateTime, also end in the QVariant branch below.
    const ValueKind kind = array ? array->itemKind() : ValueKind::Variant;
    bool ok = false;
    if (kind == ValueKind::Object) {
        const auto* o = std::get_if<std::unique_ptr<Remotable>>(&item);
        ok = o && fitsClass(o->get(), array->itemClass());
    } else if (kind == ValueKind::Enumeration) {
        const auto* e = std::get_if<EnumValue>(&item);
        ok = e && validEnum(array->itemEnum(), *e);
    } else if (kind == ValueKind::String) {
        ok = std::holds_alternative<QString>(item);
    } else if (isInteger(kind)) {
        const auto* i = std::get_if<qint64>(&item);
        ok = i && inRange(kind, *i);
    } else {
        ok = std::holds_alternative<QVariant>(item);
    }
    if (!ok)
        reject(p, "array item of the wrong kind");
}

// Turns null owned pointers into "no value" and rejects what the property cannot hold.
Value checked(const PropertyInfo& p, Value value)
{
    // A null date or decimal would still pass the holds_alternative tests below, and XmlWriter
    // dereferences stored pointers without testing them, so nulls must become monostate before
    // anything else.
    if (auto* d = std::get_if<std::unique_ptr<XsDateTime>>(&value); d && !*d)
        value = std::monostate{};
    if (auto* d = std::get_if<std::unique_ptr<XsDecimal>>(&value); d && !*d)
        value = std::monostate{};
    if (auto* o = std::get_if<std::unique_ptr<Remotable>>(&value); o && !*o)
        value = std::monostate{};

    if (std::holds_alternative<std::monostate>(value)) {
        // Null strings, objects and arrays are legitimate, but an Int or Boolean must always have
        // a value, so emptying one throws.
        if (std::holds_alternative<std::monostate>(defaultValue(p.kind)))
            return value;
        reject(p, "a value of this kind cannot be empty");
    }
    bool ok = false;
    switch (p.kind) {
    case ValueKind::String:
    // The text is not parsed here; XmlWriter copes with malformed XML when it writes the property.
    case ValueKind::XmlDocument:
        ok = std::holds_alternative<QString>(value);
        break;
    case ValueKind::Int:
    case ValueKind::Long:
    case ValueKind::Short:
    case ValueKind::UnsignedByte:
        // The alternative is tested first because std::get would throw bad_variant_access instead
        // of the promised invalid_argument.
        ok = std::holds_alternative<qint64>(value) && inRange(p.kind, std::get<qint64>(value));
        break;
    case ValueKind::Double:
        ok = std::holds_alternative<double>(value);
        break;
    case ValueKind::Boolean:
        ok = std::holds_alternative<bool>(value);
        break;
    case ValueKind::DateTime:
        ok = std::holds_alternative<std::unique_ptr<XsDateTime>>(value);
        break;
    case ValueKind::Decimal:
        ok = std::holds_alternative<std::unique_ptr<XsDecimal>>(value);
        break;
    case ValueKind::Variant:
        ok = std::holds_alternative<QVariant>(value);
        break;
    case ValueKind::Object: {
        const auto* o = std::get_if<std::unique_ptr<Remotable>>(&value);
        ok = o && fitsClass(o->get(), p.classType);
        break;
    }
    case ValueKind::Enumeration: {
        const auto* e = std::get_if<EnumValue>(&value);
        ok = e && validEnum(p.typeInfo, *e);
        break;
    }
    case ValueKind::Array:
        // One bad item rejects the whole array. An array with no items passes and stays distinct
        // from "no value": it is a real, empty array.
        if (const auto* a = std::get_if<Array>(&value)) {
            for (const ArrayItem& item : a->items)
                checkItem(p, item);
            ok = true;
        }
        break;
    }
    if (!ok)
        reject(p, "value of the wrong kind");
    return value;
}

} // namespace

// Fills one slot per property in declaration order, so a property's index is valid in both
// vectors. Optional properties start unspecified and are left out of the XML until set.
Remotable::Remotable(const ClassType& type) : type_(&type)
{
    const auto& props = type.properties();
    values_.reserve(props.size());
    for (const PropertyInfo& p : props)
        values_.push_back(defaultValue(p.kind));
    specified_.assign(props.size(), false);
}

Remotable::~Remotable()
{
    const auto& props = type_->properties();
    for (size_t i = 0; i < props.size(); ++i) {
        auto* array = std::get_if<Array>(&values_[i]);
        if (!array)
            continue;
        // Items are reset one by one because the standard does not fix the order in which a vector
        // destroys its elements.
        for (ArrayItem& item : array->items)
            if (auto* object = std::get_if<std::unique_ptr<Remotable>>(&item))
                object->reset();
        array->items.clear();
    }
    // Assigning monostate destroys the held value at once, which keeps declaration order; leaving
    // it to the vector's destructor would not guarantee that.
    for (size_t i = 0; i < props.size(); ++i)
        if (props[i].holdsObject())
            values_[i] = std::monostate{};
}

const PropertyInfo& Remotable::property(int index) const
{
    // A negative index turns into a huge size_t, so at() refuses it too. The other indexed methods
    // call this before their unchecked access to the vectors.
    return type_->properties().at(size_t(index));
}

int Remotable::indexOf(QStringView propertyName) const
{
    const int index = type_->indexOf(propertyName);
    if (index < 0)
        throw std::out_of_range("class " + type_->name().toStdString() + " has no property "
                                + propertyName.toString().toStdString());
    return index;
}

void Remotable::set(int index, Value value)
{
    const PropertyInfo& p = property(index);
    // If checked throws, the old value and the specified mark both stay as they were.
    values_[size_t(index)] = checked(p, std::move(value));
    // Setting an empty value counts as specifying it: an optional String set to monostate is then
    // written as a nil or empty element rather than omitted.
    if (p.isOptional())
        specified_[size_t(index)] = true;
}

const Value& Remotable::get(int index) const
{
    property(index); // range check
    return values_[size_t(index)];
}

bool Remotable::isStored(int index) const
{
    return property(index).isOptional() ? bool(specified_[size_t(index)]) : true;
}

void Remotable::setDateTime(QStringView name, const QDateTime& value)
{
    set(name, std::make_unique<XsDateTime>(value));
}

void Remotable::setDecimal(QStringView name, const QString& decimalText)
{
    set(name, std::make_unique<XsDecimal>(XsDecimal::fromString(decimalText)));
}

void Remotable::setEnum(QStringView name, QStringView valueName)
{
    const int index = indexOf(name);
    const PropertyInfo& p = property(index);
    // A property without a descriptor has no names to search, so it is rejected like an unknown
    // name.
    const int ordinal = p.typeInfo ? p.typeInfo->ordinalOf(valueName) : -1;
    if (ordinal < 0)
        reject(p, "no such enumeration member");
    set(index, EnumValue{ordinal});
}

// The new object is always of the declared class; to store a derived one, pass it to set. A second
// call destroys the object made by the first.
Remotable* Remotable::createObject(QStringView name)
{
    const int index = indexOf(name);
    const PropertyInfo& p = property(index);
    if (p.kind != ValueKind::Object || !p.classType)
        reject(p, "not an object property");
    auto object = std::make_unique<Remotable>(*p.classType);
    // Taken before the move, which leaves the unique_ptr null. The pointer is only borrowed and
    // dies when the property is set again.
    Remotable* raw = object.get();
    set(index, std::move(object));
    return raw;
}

QString Remotable::stringValue(QStringView name) const
{
    // A property of another kind also reads as empty; nothing is converted.
    const auto* s = std::get_if<QString>(&get(name));
    return s ? *s : QString();
}

qint64 Remotable::integerValue(QStringView name) const
{
    const auto* i = std::get_if<qint64>(&get(name));
    return i ? *i : 0;
}

Remotable* Remotable::object(QStringView name) const
{
    const auto* o = std::get_if<std::unique_ptr<Remotable>>(&get(name));
    return o ? o->get() : nullptr;
}

const Array* Remotable::array(QStringView name) const
{
    // Null means no array was assigned, while an empty array gives a valid pointer.
    return std::get_if<Array>(&get(name));
}

QString Remotable::enumName(QStringView name) const
{
    const int index = indexOf(name);
    const auto* e = std::get_if<EnumValue>(&values_[size_t(index)]);
    const TypeInfo* type = property(index).typeInfo;
    // A property never set has ordinal 0 and so reads as the first member's name. An ordinal
    // beyond the list gives an empty string.
    return e && type ? type->enumValues().value(e->ordinal) : QString();
}

} // namespace soap
