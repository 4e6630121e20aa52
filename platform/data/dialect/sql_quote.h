#pragma once

#include "platform/data/dialect/dialect_export.h"

#include <QString>

namespace data::dialect {

// Text written into a statement: a name in double quotes and a value as a string literal, each
// with its quote character doubled inside, so that no text can change the statement's shape.
ERP_DIALECT_EXPORT QString quoteName(const QString& name);
ERP_DIALECT_EXPORT QString quoteLiteral(const QString& value);

} // namespace data::dialect
