#include "platform/data/postgres/postgres_errors.h"

#include "platform/error/oracle_error.h"

namespace data {

namespace {

struct OracleName {
    int number = 0;
    const char* text = nullptr;
};

// The Oracle error for a SQLSTATE, where Oracle has one; none for the others, which keep the
// server's words with the kind of their class.
OracleName oracleNameOf(const QByteArray& state, const QString& message)
{
    static const struct {
        const char* state;
        OracleName name;
    } names[] = {
        // Class 22: data exceptions.
        {"22P02", {1722, "invalid number"}},
        {"22018", {1722, "invalid number"}},
        {"22012", {1476, "divisor is equal to zero"}},
        {"22001", {12899, "value too large for column"}},
        {"22007", {1861, "literal does not match format string"}},
        {"22008", {1861, "literal does not match format string"}},
        {"2201E", {1428, "argument is out of range"}},
        {"2201F", {1428, "argument is out of range"}},
        // Class 23: integrity constraints.
        {"23505", {1, "unique constraint violated"}},
        {"23502", {1400, "cannot insert NULL"}},
        {"23001", {2292, "integrity constraint violated - child record found"}},
        {"23514", {2290, "check constraint violated"}},
        // Class 42: syntax errors and access rules.
        {"42601", {900, "invalid SQL statement"}},
        {"42501", {1031, "insufficient privileges"}},
        {"42883", {904, "invalid identifier"}},
        {"42703", {904, "invalid identifier"}},
        {"42P01", {942, "table or view does not exist"}},
        {"42P07", {955, "name is already used by an existing object"}},
        {"42702", {918, "column ambiguously defined"}},
        {"42803", {979, "not a GROUP BY expression"}},
        {"42804", {932, "inconsistent datatypes"}},
        {"42846", {932, "inconsistent datatypes"}},
        // Class 40: transaction rollback; 55: object not in prerequisite state; 57: operator
        // intervention.
        {"40001", {8177, "can't serialize access for this transaction"}},
        {"40P01", {60, "deadlock detected while waiting for resource"}},
        {"55P03", {54, "resource busy and acquire with NOWAIT specified or timeout expired"}},
        {"57014", {1013, "user requested cancel of current operation"}},
    };
    if (state == "22003")
        return message.contains(QLatin1String("field overflow"))
            ? OracleName{1438, "value larger than specified precision allowed for this column"}
            : OracleName{1426, "numeric overflow"};
    // A foreign key: the row refers to a key its parent table lacks, or a parent row that is
    // still referred to is deleted or its key changed ("update or delete on table ...").
    if (state == "23503")
        return message.startsWith(QLatin1String("update or delete"))
            ? OracleName{2292, "integrity constraint violated - child record found"}
            : OracleName{2291, "integrity constraint violated - parent key not found"};
    for (const auto& n : names)
        if (state == n.state)
            return n.name;
    return {};
}

} // namespace

error::Kind PostgresErrors::kindOf(const QByteArray& state)
{
    if (state == "55P03" || state.startsWith("40"))
        return error::Kind::Busy;
    if (state == "42P01" || state == "42883" || state == "42703" || state == "3D000")
        return error::Kind::NotFound;
    if (state.startsWith("22"))
        return error::Kind::InvalidValue;
    if (state == "0A000")
        return error::Kind::Unsupported;
    if (state.startsWith("08") || state.startsWith("53") || state.startsWith("58")
        || (state.startsWith("57") && state != "57014"))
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
    // The class decides the kind; where it says no more than that the statement failed, the
    // Oracle number does (a syntax error is a construct refused, as the dialect's ORA-00900).
    error::Kind kind = kindOf(state);
    if (kind == error::Kind::Failed)
        kind = error::OracleError::kindOf(name.number);
    return error::OracleError::make(name.number, kind, QString::fromLatin1(name.text), message, native);
}

} // namespace data
