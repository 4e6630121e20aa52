#pragma once

#include <QString>

namespace services {

// The providers' namespace URIs that the catalogue files refer to by placeholder. They are the
// providers' own and belong to the deployment: each has a default and an environment variable.
struct CatalogueSettings {
    QString dataContractRoot = QStringLiteral("http://schemas.datacontract.org");                    // {datacontract}
    QString serializationArrays = QStringLiteral("http://schemas.microsoft.com/2003/10/Serialization/Arrays"); // {arrays}
    QString messageStream = QStringLiteral("http://schemas.microsoft.com/Message");                  // {message}
    QString frameworkPlaceholder = QStringLiteral("http://tempuri.org/");                            // {placeholder}
    QString ravexHost = QStringLiteral("http://ravex.example");                                      // {ravex}
    QString safeTraceHost = QStringLiteral("http://safetrace.example");                              // {safetrace}
    QString pamCardHost = QStringLiteral("http://pamcard.example");                                  // {pamcard}

    // Defaults overridden by ERP_SOAP_DATACONTRACT_ROOT, ERP_SOAP_ARRAYS_NS, ERP_SOAP_MESSAGE_NS,
    // ERP_SOAP_PLACEHOLDER_NS, ERP_SOAP_RAVEX_HOST, ERP_SOAP_SAFETRACE_HOST, ERP_SOAP_PAMCARD_HOST.
    static CatalogueSettings fromEnvironment();

    // Replaces every {placeholder} of a catalogue namespace template; throws
    // std::invalid_argument for a placeholder it does not know.
    QString expand(const QString& nsTemplate) const;
};

} // namespace services
