#pragma once

#include "platform/soap/soap_export.h"

#include <QDateTime>
#include <QString>

namespace soap {

// A date-time value object owned by a message property, written in XML Schema form.
class ERP_SOAP_EXPORT XsDateTime {
public:
    explicit XsDateTime(QDateTime value = {});
    virtual ~XsDateTime() = default;

    const QDateTime& value() const { return value_; }
    void setValue(QDateTime value) { value_ = std::move(value); }

    // "2026-03-01T14:05:09.000-03:00": local times carry their offset, UTC ends in Z.
    QString toXsString() const;
    // Throws std::invalid_argument when the text is not an XML Schema date-time.
    static XsDateTime fromXsString(const QString& text);

private:
    QDateTime value_;
};

} // namespace soap
