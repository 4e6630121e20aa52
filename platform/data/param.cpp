/*
 * Holds one parameter's type and value together and turns them into what the engine binds. Each
 * setter writes both fields, so the type always describes the stored variant. Dates stay as dates
 * in value() and become text only when engineValue() is called.
 */
#include "platform/data/param.h"

#include "platform/data/bound_value.h"
#include "platform/data/stored_date.h"
#include "platform/error/database_error.h"

namespace data {

// An empty string stays a String value here; it is not turned into null.
void Param::setAsString(const QString& value)
{
    type_ = Type::String;
    value_ = value;
}

void Param::setAsInteger(qint64 value)
{
    type_ = Type::Integer;
    value_ = value;
}

void Param::setAsFloat(double value)
{
    type_ = Type::Float;
    value_ = value;
}

void Param::setAsDate(const QDate& value)
{
    // An invalid date is bound as null, which counts as a given value, so engineValue() does not
    // raise for it.
    if (!value.isValid())
        return clear();
    type_ = Type::Date;
    value_ = value;
}

void Param::setAsDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return clear();
    type_ = Type::DateTime;
    value_ = value;
}

void Param::setAsBlob(const QByteArray& value)
{
    type_ = Type::Blob;
    value_ = value;
}

void Param::clear()
{
    type_ = Type::Null;
    value_ = QVariant();
}

void Param::setValue(const QVariant& value)
{
    if (value.isNull())
        return clear();
    switch (BoundValue::kindOf(value)) {
    case BoundValue::Kind::Null:
        return clear();
    case BoundValue::Kind::Integer:
        return setAsInteger(value.toLongLong());
    case BoundValue::Kind::Real:
        return setAsFloat(value.toDouble());
    case BoundValue::Kind::Date:
        // Both date types share one kind, so the variant's own type decides whether the parameter
        // becomes Date or DateTime.
        return value.typeId() == QMetaType::QDate ? setAsDate(value.toDate()) : setAsDateTime(value.toDateTime());
    case BoundValue::Kind::Blob:
        return setAsBlob(value.toByteArray());
    case BoundValue::Kind::Text:
        return setAsString(value.toString());
    }
}

void Param::assignValue(const Param& other)
{
    // Copying the fields directly keeps an unbound source unbound; going through setValue would
    // turn it into a bound null.
    type_ = other.type_;
    value_ = other.value_;
}

QVariant Param::engineValue() const
{
    switch (type_) {
    case Type::Unbound:
        throw DatabaseError(QStringLiteral("No value for parameter '%1'").arg(name_), error::Kind::NotFound);
    case Type::Date:
        return StoredDate::toText(value_.toDate());
    case Type::DateTime:
        return StoredDate::toText(value_.toDateTime());
    // A parameter bound as null also ends here and hands over an empty variant; only an unbound
    // one raises.
    default:
        return value_;
    }
}

} // namespace data
