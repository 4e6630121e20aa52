#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QString>
#include <QStringList>

namespace data::dialect {

// The database's Oracle schemas live in one SQLite file: a schema-qualified name becomes one
// SQLite name, ORVEL_FRO.CONHECIMENTO_FRETE → ORVEL_FRO__CONHECIMENTO_FRETE and
// ORVEL.PKG_ORVEL.GET_EMPRESA → ORVEL__PKG_ORVEL__GET_EMPRESA.
class ERP_DIALECT_EXPORT SchemaNames {
public:
    static bool isSchema(const QString& name);
    static QString map(const QStringList& parts);
    static QString map(const QString& dottedName) { return map(dottedName.split(u'.')); }
};

} // namespace data::dialect
