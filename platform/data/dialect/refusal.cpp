#include "platform/data/dialect/refusal.h"

#include "platform/error/oracle_error.h"

namespace data::dialect {

namespace {

const QString kInvalidStatement = QStringLiteral("invalid SQL statement");

} // namespace

void Refusal::notSupported(const QString& what)
{
    throw error::OracleError::make(900, error::Kind::Unsupported, kInvalidStatement,
                                   QStringLiteral("not supported here: ") + what);
}

void Refusal::notOracle(const QString& word)
{
    throw error::OracleError::make(900, error::Kind::Unsupported, kInvalidStatement,
                                   QStringLiteral("not Oracle SQL: ") + word);
}

} // namespace data::dialect
