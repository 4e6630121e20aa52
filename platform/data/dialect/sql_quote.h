#pragma once

#include <QString>

namespace data::dialect {

// Text written into a statement: a name in double quotes and a value as a string literal, each
// with its quote character doubled inside, so that no text can change the statement's shape.
QString quoteName(const QString& name);
QString quoteLiteral(const QString& value);

} // namespace data::dialect
