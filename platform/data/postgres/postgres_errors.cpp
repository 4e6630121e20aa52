#include "platform/data/postgres/postgres_errors.h"

#include "platform/error/oracle_error.h"

namespace data {

namespace {

struct OracleName {
    int number = 0;
    const char* text = nullptr;
};

OracleName oracleNameOf(const QByteArray& state, const QString& message)
{
    static const struct {
        const char* state;
        OracleName name;
    } names[] = {
        {"22P02", {1722, "invalid number"}},
        {"22012", {1476, "divisor is equal to zero"}},
        {"22001", {12899, "value too large for column"}},
        {"22007", {1861, "literal does not match format string"}},
        {"22008", {1861, "literal does not match format string"}},
        {"42883", {904, "invalid identifier"}},
        {"42703", {904, "invalid identifier"}},
        {"42P01", {942, "table or view does not exist"}},
        {"23505", {1, "unique constraint violated"}},
        {"23502", {1400, "cannot insert NULL"}},
        {"23503", {2291, "integrity constraint violated"}},
        {"40P01", {60, "deadlock detected while waiting for resource"}},
        {"55P03", {54, "resource busy and acquire with NOWAIT specified or timeout expired"}},
        {"57014", {1013, "user requested cancel of current operation"}},
    };
    if (state == "22003")
        return message.contains(QLatin1String("field overflow"))
            ? OracleName{1438, "value larger than specified precision allowed for this column"}
            : OracleName{1426, "numeric overflow"};
    for (const auto& n : names)
        if (state == n.state)
            return n.name;
    return {};
}

} // namespace

error::Kind PostgresErrors::kindOf(const QByteArray& state)
{
    if (state == "40P01" || state == "55P03" || state == "40001")
        return error::Kind::Busy;
    if (state == "42P01" || state == "42883" || state == "42703" || state == "3D000")
        return error::Kind::NotFound;
    if (state.startsWith("22"))
        return error::Kind::InvalidValue;
    if (state == "0A000")
        return error::Kind::Unsupported;
    if (state.startsWith("08") || state.startsWith("53") || state.startsWith("58"))
        return error::Kind::Io;
    return error::Kind::Failed;
}

DatabaseError PostgresErrors::of(const QByteArray& state, const QString& message)
{
    error::NativeCode native;
    if (!state.isEmpty())
        native = {QStringLiteral("postgresql"), QString::fromLatin1(state)};
    // The session functions raise their errors in Oracle's words already: the number decides
    // the kind.
    if (const int number = error::OracleError::numberIn(message))
        return DatabaseError(message, error::OracleError::kindOf(number), native);
    const OracleName name = oracleNameOf(state, message);
    if (name.number == 0)
        return DatabaseError(message, kindOf(state), native);
    return error::OracleError::make(name.number, kindOf(state), QString::fromLatin1(name.text), message, native);
}

} // namespace data
