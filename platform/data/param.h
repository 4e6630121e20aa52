#pragma once

#include "platform/data/data_export.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

namespace data {

// A named parameter of a query (":empresa", ":1"), with the type it was given. The value goes to
// the engine as that type; dates go as ISO text "YYYY-MM-DD HH:MM:SS", as the database stores them.
class ERP_DATA_EXPORT Param {
public:
    enum class Type { Unbound, Null, String, Integer, Float, Date, DateTime, Blob };

    explicit Param(const QString& name) : name_(name) {}

    const QString& name() const { return name_; }
    Type type() const { return type_; }
    bool isBound() const { return type_ != Type::Unbound; }
    bool isNull() const { return type_ == Type::Null || type_ == Type::Unbound; }
    const QVariant& value() const { return value_; }

    void setAsString(const QString& value);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsDate(const QDate& value);
    void setAsDateTime(const QDateTime& value);
    // Bytes bound as a binary value (pictures, documents), never converted to text.
    void setAsBlob(const QByteArray& value);
    void clear(); // bound as null
    // Picks the type from the variant as every engine binds it (BoundValue): text, integers (a
    // Bool as 1 or 0), floating point, QDate, QDateTime, bytes, null.
    void setValue(const QVariant& value);
    // Takes the other parameter's type and value, keeping this one's name.
    void assignValue(const Param& other);

    // The value as handed to the engine; raises DatabaseError when no value was given.
    QVariant engineValue() const;

private:
    QString name_;
    Type type_ = Type::Unbound;
    QVariant value_;
};

} // namespace data
