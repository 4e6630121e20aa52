#pragma once

#include <QString>
#include <QStringList>

namespace data::dialect {

// The database's Oracle schemas live in one SQLite file: a schema-qualified name becomes one
// SQLite name, ORVEL_FRO.CONHECIMENTO_FRETE → ORVEL_FRO__CONHECIMENTO_FRETE and
// ORVEL.PKG_ORVEL.GET_EMPRESA → ORVEL__PKG_ORVEL__GET_EMPRESA.
class SchemaNames {
public:
    static bool isSchema(const QString& name);
    static QString map(const QStringList& parts);
    static QString map(const QString& dottedName) { return map(dottedName.split(u'.')); }
};

} // namespace data::dialect
