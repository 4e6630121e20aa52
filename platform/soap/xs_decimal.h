#pragma once

#include "platform/soap/soap_export.h"

#include <QString>

namespace soap {

// A decimal value object owned by a message property. It keeps the exact decimal text, so
// money never goes through binary floating point on its way to the wire.
class ERP_SOAP_EXPORT XsDecimal {
public:
    XsDecimal() = default; // zero
    virtual ~XsDecimal() = default;

    // Accepts XML Schema decimal text ("-12.50", "+3", ".5"); throws std::invalid_argument otherwise.
    static XsDecimal fromString(const QString& text);
    // Shortest text that reads back as the same double.
    static XsDecimal fromDouble(double value);

    // Canonical XML Schema form: no exponent, '.' separator, no redundant zeros ("12.5", "-3", "0").
    const QString& toXsString() const { return text_; }
    double toDouble() const { return text_.toDouble(); }

private:
    explicit XsDecimal(QString canonical) : text_(std::move(canonical)) {}
    QString text_ = QStringLiteral("0");
};

} // namespace soap
