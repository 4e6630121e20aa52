/*
 * Supplies the namespace URIs that catalogue templates refer to. fromEnvironment starts from the
 * member defaults and lets override replace those whose variable has a value; expand later fills
 * the stored values into a template without consulting the environment again.
 */
#include "services/catalogue_settings.h"

#include <stdexcept>

namespace services {

namespace {

void override(QString& value, const char* variable, bool isHost)
{
    QString fromEnv = qEnvironmentVariable(variable);
    if (fromEnv.isEmpty())
        return;
    // Host-based templates add their own path or slash.
    while (isHost && fromEnv.endsWith(u'/'))
        fromEnv.chop(1);
    value = fromEnv;
}

} // namespace

CatalogueSettings CatalogueSettings::fromEnvironment()
{
    CatalogueSettings s;
    override(s.dataContractRoot, "ERP_SOAP_DATACONTRACT_ROOT", true);
    override(s.serializationArrays, "ERP_SOAP_ARRAYS_NS", false);
    override(s.messageStream, "ERP_SOAP_MESSAGE_NS", false);
    override(s.frameworkPlaceholder, "ERP_SOAP_PLACEHOLDER_NS", false);
    override(s.ravexHost, "ERP_SOAP_RAVEX_HOST", true);
    override(s.safeTraceHost, "ERP_SOAP_SAFETRACE_HOST", true);
    override(s.pamCardHost, "ERP_SOAP_PAMCARD_HOST", true);
    return s;
}

QString CatalogueSettings::expand(const QString& nsTemplate) const
{
    const std::pair<const char16_t*, const QString*> table[] = {
        {u"{datacontract}", &dataContractRoot}, {u"{arrays}", &serializationArrays},
        {u"{message}", &messageStream},         {u"{placeholder}", &frameworkPlaceholder},
        {u"{ravex}", &ravexHost},               {u"{safetrace}", &safeTraceHost},
        {u"{pamcard}", &pamCardHost},
    };
    QString result = nsTemplate;
    for (const auto& [placeholder, value] : table)
        result.replace(QString::fromUtf16(placeholder), *value);
    // The known placeholders are gone by now, so a remaining brace marks an unknown one, as in
    // "{other}/x". A brace inside a configured value is refused too.
    if (result.contains(u'{'))
        throw std::invalid_argument("unknown namespace placeholder in " + nsTemplate.toStdString());
    return result;
}

} // namespace services
