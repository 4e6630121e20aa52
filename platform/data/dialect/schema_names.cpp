/*
 * Tests names, whatever their case, against a fixed set of schemas and joins trimmed name parts in
 * upper case.
 */
#include "platform/data/dialect/schema_names.h"

#include <QSet>

namespace data::dialect {

bool SchemaNames::isSchema(const QString& name)
{
    static const QSet<QString> schemas = {"ORVEL", "ORVEL_FIS", "ORVEL_FIN", "ORVEL_VEN",
                                          "ORVEL_MAT", "ORVEL_FRO", "ORVEL_RH"};
    // A name that opens with a double quote is no schema.
    return !name.startsWith(u'"') && schemas.contains(name.toUpper());
}

QString SchemaNames::map(const QStringList& parts)
{
    QStringList upper;
    for (const QString& p : parts) upper << p.trimmed().toUpper();
    return upper.join(QStringLiteral("__"));
}

} // namespace data::dialect
