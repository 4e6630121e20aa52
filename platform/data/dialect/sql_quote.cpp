/*
 * Both functions quote a copy of the text: quoteLiteral turns D'AGUA into 'D''AGUA' and empty text
 * into ''.
 */
#include "platform/data/dialect/sql_quote.h"

namespace data::dialect {

QString quoteName(const QString& name)
{
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

QString quoteLiteral(const QString& value)
{
    return u'\'' + QString(value).replace(u'\'', QStringLiteral("''")) + u'\'';
}

} // namespace data::dialect
