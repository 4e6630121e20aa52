/*
 * Sorts a QVariant into one of six kinds and stores its content in the member that kind uses: an
 * integer, a double or bytes. The constructor takes the kind from kindOf() and may still turn a
 * date into Null.
 */
#include "platform/data/bound_value.h"

#include "platform/data/stored_date.h"

namespace data {

BoundValue::Kind BoundValue::kindOf(const QVariant& value)
{
    // Tested before the type, because a null variant can still carry one, such as Int.
    if (value.isNull())
        return Kind::Null;
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return Kind::Integer;
    case QMetaType::Float:
    case QMetaType::Double:
        return Kind::Real;
    case QMetaType::QByteArray:
        return Kind::Blob;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return Kind::Date;
    default:
        return Kind::Text;
    }
}

BoundValue::BoundValue(const QVariant& value) : kind_(kindOf(value))
{
    switch (kind_) {
    case Kind::Null:
        break;
    case Kind::Integer:
        integer_ = value.toLongLong();
        break;
    case Kind::Real:
        real_ = value.toDouble();
        break;
    case Kind::Blob:
        bytes_ = value.toByteArray();
        break;
    case Kind::Date:
        // A date whose stored text is empty is bound as Null, so kind() can differ here from what
        // kindOf() returns for the same value.
        bytes_ = StoredDate::engineValue(value).toString().toUtf8();
        if (bytes_.isEmpty())
            kind_ = Kind::Null;
        break;
    case Kind::Text:
        bytes_ = value.toString().toUtf8();
        break;
    }
}

} // namespace data
