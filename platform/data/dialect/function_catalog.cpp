/*
 * Answers, for a function's name, what type a call of it yields and what the SQLite or PostgreSQL
 * writer puts in its place. Three constant tables (Oracle functions the dialect translates, Oracle
 * names it merely knows, and functions of its own) are indexed on first use under two keys: the
 * name a statement uses and the name written for SQLite. The row pointer that find or written
 * returns is what writing, followedArgument and resultType take, and they accept nullptr for a
 * name that was not found. Rows are not changed once indexed, so these pointers stay good while
 * the program runs.
 */
#include "platform/data/dialect/function_catalog.h"

#include "platform/error/database_error.h"

#include <QHash>

#include <iterator>
#include <vector>

namespace data::dialect {

namespace {

using Function = FunctionCatalog::Function;
using R = FunctionCatalog::Result;

// Short names keep the rows below readable as a table. Unknown makes no claim about the type:
// resultType then answers Type::Unknown and does not look at the arguments.
constexpr R kU = R::Unknown;
constexpr R kN = R::Number;
constexpr R kT = R::Text;
constexpr R kD = R::Date;
// The type of argument 0, so NVL(d, x) is a date when d is one. FirstResult has no short name, as
// DECODE is the one row that uses it.
constexpr R kF = R::FirstArgument;
using RW = FunctionCatalog::Rewrite;

// Oracle's functions the writers translate: the SQLite user function that serves each (registered
// for exactly the argument counts it reads, so that any other count is the engine's "wrong number
// of arguments"), or the engine's own function of the same name; then the SQLite writer's rewrite
// and how the PostgreSQL writer writes it (orafce's function of the same name when not said).
const Function kTranslated[] = {
    {"NVL", kF, "ORA_NVL", 2, 2, true, RW::None, {nullptr, RW::TypedNvl}},
    {"NVL2", kU, "ORA_NVL2", 3, 3, true},
    {"DECODE", R::FirstResult, "ORA_DECODE", 3, -1, true, RW::None, {nullptr, RW::Decode}},
    {"TRUNC", kF, "ORA_TRUNC", 1, 2, true, RW::None, {nullptr, RW::DateUnit}},
    {"ROUND", kF, "ORA_ROUND", 1, 2, true, RW::None, {nullptr, RW::DateUnit}},
    {"TO_CHAR", kT, "ORA_TO_CHAR", 1, 3, true, RW::None, {nullptr, RW::ToChar}},
    {"TO_DATE", kD, "ORA_TO_DATE", 1, 2, true, RW::TextDate, {nullptr, RW::ToDate}},
    {"TO_NUMBER", kN, "ORA_TO_NUMBER", 1, 3, true, RW::None, {nullptr, RW::ToNumber}},
    {"SUBSTR", kT, "ORA_SUBSTR", 2, 3, true},
    {"INSTR", kN, "ORA_INSTR", 2, 4, true},
    {"LPAD", kT, "ORA_LPAD", 2, 3, true},
    {"RPAD", kT, "ORA_RPAD", 2, 3, true},
    {"REPLACE", kT, "ORA_REPLACE", 2, 3, true, RW::None, {nullptr, RW::Replace}},
    {"TRIM", kT, "ORA_TRIM", 1, 2, true, RW::Trim},
    {"LTRIM", kT, "ORA_LTRIM", 1, 2, true},
    {"RTRIM", kT, "ORA_RTRIM", 1, 2, true},
    {"MOD", kN, "ORA_MOD", 2, 2, true},
    {"LENGTH", kN, "ORA_LENGTH", 1, 1, true},
    {"INITCAP", kT, "ORA_INITCAP", 1, 1, true},
    {"UPPER", kT, "ORA_UPPER", 1, 1, true},
    {"LOWER", kT, "ORA_LOWER", 1, 1, true},
    {"CHR", kT, "CHAR", 1, 1, true},
    {"ASCII", kU, "UNICODE", 1, 1, true},
    {"GREATEST", kF, "ORA_GREATEST", 1, -1, true, RW::None, {nullptr, RW::Extreme}},
    {"LEAST", kF, "ORA_LEAST", 1, -1, true, RW::None, {nullptr, RW::Extreme}},
    {"ADD_MONTHS", kD, "ORA_ADD_MONTHS", 2, 2, true},
    {"LAST_DAY", kD, "ORA_LAST_DAY", 1, 1, true},
    {"NEXT_DAY", kD, "ORA_NEXT_DAY", 2, 2, true, RW::None, {"pg_temp.ora_next_day"}},
    {"CONCAT", kT, "ORA_CONCAT", 0, -1, true},
    {"MONTHS_BETWEEN", kN, "ORA_MONTHS_BETWEEN", 2, 2, true, RW::None, {"pg_temp.ora_months_between"}},
    {"REGEXP_LIKE", kU, "ORA_REGEXP_LIKE", 2, 3, true},
    {"REGEXP_REPLACE", kT, "ORA_REGEXP_REPLACE", 2, 6, true},
    {"REGEXP_SUBSTR", kT, "ORA_REGEXP_SUBSTR", 2, 6, true},
    {"REGEXP_INSTR", kN, "ORA_REGEXP_INSTR", 2, 7, true},
    {"REGEXP_COUNT", kN, "ORA_REGEXP_COUNT", 2, 4, true},
    {"TRANSLATE", kT, "ORA_TRANSLATE", 3, 3, true},
    {"REVERSE", kT, "ORA_REVERSE", 1, 1, true},
    {"BITAND", kN, "ORA_BITAND", 2, 2, true},
    {"REMAINDER", kN, "ORA_REMAINDER", 2, 2, true, RW::None, {"pg_temp.ora_remainder"}},
    {"RAISE_APPLICATION_ERROR", kU, "RAISE_APPLICATION_ERROR", 2, 2, true},
    // Written by a rewrite of each writer's own (PostgreSQL writes EXTRACT as it is).
    {"LISTAGG", kU, nullptr, 0, -1, true, RW::Listagg, {nullptr, RW::Listagg}},
    {"CAST", kU, nullptr, 0, -1, true, RW::Cast, {nullptr, RW::Cast}},
    {"EXTRACT", kU, nullptr, 0, -1, true, RW::Extract},
    // Written as they are on both engines.
    {"ABS", kN, nullptr, 1, 1, true},
    {"CEIL", kN, nullptr, 1, 1, true},
    {"FLOOR", kN, nullptr, 1, 1, true},
    {"SIGN", kN, nullptr, 1, 1, true},
    {"COUNT", kN, nullptr, 0, -1, true},
    {"SUM", kN, nullptr, 1, 1, true, RW::DecimalTotal},
    {"AVG", kN, nullptr, 1, 1, true, RW::DecimalTotal},
    {"ROW_NUMBER", kN, nullptr, 0, 0, true},
    {"RANK", kN, nullptr, 0, -1, true},
    {"DENSE_RANK", kN, nullptr, 0, -1, true},
    {"COALESCE", kF, nullptr, 1, -1, true, RW::None, {nullptr, RW::TypedNvl}},
    {"NULLIF", kF, nullptr, 2, 2, true},
    {"MAX", kF, nullptr, 1, 1, true},
    {"MIN", kF, nullptr, 1, 1, true},
};

// Oracle's functions this dialect does not build: the translator refuses them by name, rather
// than let an engine answer with a function of its own that happens to be called so.
const char* const kKnownOnly[] = {
    // numbers
    "ACOS", "ASIN", "ATAN", "ATAN2", "COS", "COSH", "EXP", "LN", "LOG", "NANVL", "POWER", "SIN", "SINH", "SQRT",
    "TAN", "TANH", "WIDTH_BUCKET",
    // text
    "NCHR", "NLS_INITCAP", "NLS_LOWER", "NLS_UPPER", "NLSSORT", "SOUNDEX", "SUBSTRB", "SUBSTRC", "SUBSTR2",
    "SUBSTR4", "INSTRB", "INSTRC", "INSTR2", "INSTR4", "LENGTHB", "LENGTHC", "LENGTH2", "LENGTH4",
    // dates
    "NEW_TIME", "NUMTODSINTERVAL", "NUMTOYMINTERVAL", "SYS_EXTRACT_UTC", "TO_TIMESTAMP",
    "TO_TIMESTAMP_TZ", "TO_DSINTERVAL", "TO_YMINTERVAL", "FROM_TZ", "TZ_OFFSET",
    // comparison, conversion, nulls
    "CONVERT", "TO_NCHAR", "TO_CLOB", "TO_BINARY_DOUBLE", "TO_BINARY_FLOAT", "HEXTORAW", "RAWTOHEX",
    "ASCIISTR", "UNISTR", "COMPOSE", "DECOMPOSE", "VALIDATE_CONVERSION", "DUMP", "VSIZE", "ORA_HASH",
    "STANDARD_HASH", "LNNVL", "EMPTY_BLOB", "EMPTY_CLOB", "SYS_CONTEXT", "SYS_GUID", "USERENV",
    // aggregates and analytics
    "COLLECT", "CORR", "COVAR_POP", "COVAR_SAMP", "CUME_DIST", "GROUPING", "GROUPING_ID", "GROUP_ID",
    "MEDIAN", "PERCENT_RANK", "PERCENTILE_CONT", "PERCENTILE_DISC", "STDDEV", "STDDEV_POP",
    "STDDEV_SAMP", "VAR_POP", "VAR_SAMP", "VARIANCE", "FIRST_VALUE", "LAST_VALUE", "LAG", "LEAD", "NTH_VALUE",
    "NTILE", "RATIO_TO_REPORT", "SYS_CONNECT_BY_PATH"};

// The dialect's own functions: what the SQLite writer calls for a construct (SYSDATE, arithmetic,
// a typed column's value, LISTAGG, ...), and the function PostgreSQL's writer turns LISTAGG into.
const Function kOwn[] = {
    {"ORA_SYSDATE", kD, "ORA_SYSDATE", 0, 0, false},
    {"ORA_TEXT_DATE", kD, "ORA_TEXT_DATE", 1, 1, false},
    {"ORA_IN_DATE", kU, "ORA_IN_DATE", 1, 1, false},
    {"ORA_IN_NUMBER", kN, "ORA_IN_NUMBER", 1, 3, false},
    {"ORA_IN_TEXT", kU, "ORA_IN_TEXT", 1, 3, false},
    {"ORA_CAST_TEXT", kT, "ORA_CAST_TEXT", 2, 2, false},
    {"ORA_CAST_NUMBER", kU, "ORA_CAST_NUMBER", 2, 3, false},
    {"ORA_DECIMAL", kN, "ORA_DECIMAL", 1, 1, false},
    {"ORA_DATE_TEXT", kU, "ORA_DATE_TEXT", 1, 1, false},
    {"ORA_PARAM_TEXT", kU, "ORA_PARAM_TEXT", 1, 1, false},
    {"ORA_DECODE_INDEX", kU, "ORA_DECODE_INDEX", 1, -1, false},
    {"ORA_ARITH", kU, "ORA_ARITH", 1, -1, false},
    {"ORA_TERM", kN, "ORA_TERM", 1, -1, false},
    {"ORA_EXTRACT", kN, "ORA_EXTRACT", 2, 2, false},
    {"ORA_TRIM_CHAR", kT, "ORA_TRIM_CHAR", 3, 3, false},
    {"ORA_DISTINCT_COUNT", kU, "ORA_DISTINCT_COUNT", 3, 3, false},
    {"ORA_ROWNUM_LIMIT", kU, "ORA_ROWNUM_LIMIT", 2, 2, false},
    {"ORA_USER", kT, "ORA_USER", 0, 0, false},
    {"ORA_LISTAGG", kT, "ORA_LISTAGG", 0, -1, false},
    {"ORA_SESSION_SET", kU, "ORA_SESSION_SET", 2, 2, false},
    {"ORA_SET_ROLE", kU, "ORA_SET_ROLE", 2, 2, false},
    {"STRING_AGG", kT, nullptr, 2, 2, false},
};

// Both maps hold pointers, not copies: into the constant tables, and into this object's own
// knownOnly. A copied Index would still point into the first one's vector, so the object is built
// in place and handed out by const reference.
struct Index {
    // The names in kKnownOnly come without rows, while the maps need a Function to point to; the
    // rows made for them live here.
    std::vector<Function> knownOnly;
    // Keyed by the name in a statement: TO_CHAR is found here, ORA_TO_CHAR is not.
    QHash<QString, const Function*> byName;
    // Keyed by the name written for SQLite: ORA_TO_CHAR leads to the row of TO_CHAR, and CHAR to
    // that of CHR.
    QHash<QString, const Function*> bySqliteName;

    // The vector is filled before add takes the address of its rows. A push_back after that could
    // move them and leave both maps with dangling pointers.
    Index()
    {
        knownOnly.reserve(std::size(kKnownOnly));
        // Such a row carries the name and the fact that it is Oracle's, nothing more: no result
        // type, no SQLite name, no rewrite, and an argument count left open (0 to any number).
        for (const char* name : kKnownOnly) knownOnly.push_back({name, kU, nullptr, 0, -1, true});
        for (const Function& f : kTranslated) add(f);
        for (const Function& f : knownOnly) add(f);
        for (const Function& f : kOwn) add(f);
    }

    // The row is taken by reference because its address is what gets stored; a parameter passed by
    // value would leave a pointer to a dead temporary. QHash::insert replaces the value of a key
    // it already has, so with two rows of one name the later would win: a name belongs in one
    // table only.
    void add(const Function& f)
    {
        byName.insert(QLatin1String(f.name), &f);
        // A row without a SQLite name is written under its own, so SUM is found as SUM in both
        // maps.
        bySqliteName.insert(QLatin1String(f.sqlite ? f.sqlite : f.name), &f);
    }
};

// A function-local static is built once, at the first call, even when several threads arrive
// together. After that it is only read, so lookups need no lock.
const Index& index()
{
    static const Index built;
    return built;
}

} // namespace

// The match is exact and the tables are in capitals: "NVL" finds its row, "nvl" gives nullptr. The
// caller changes the case first.
const FunctionCatalog::Function* FunctionCatalog::find(const QString& name)
{
    return index().byName.value(name, nullptr);
}

// The way back from SQL already written for SQLite. An Oracle name that was replaced is not a key
// here: "CHR" gives nullptr, "CHAR" the row of CHR.
const FunctionCatalog::Function* FunctionCatalog::written(const QString& sqliteName)
{
    return index().bySqliteName.value(sqliteName, nullptr);
}

// The answer may hold a name and a rewrite together. For SQLite, TO_DATE gives ORA_TO_DATE with
// TextDate, so the name remains for a call the rewrite declines; NVL gives ORA_NVL and no rewrite;
// ABS gives neither and stays as called. For PostgreSQL, NEXT_DAY gives pg_temp.ora_next_day.
FunctionCatalog::Writing FunctionCatalog::writing(const Function* f, Target target)
{
    // The empty Writing has no name and no rewrite, which means the call keeps the name the
    // statement gave it.
    if (!f) return {};
    if (target == Target::Postgres) return f->postgres;
    // The dialect's own functions are called by the names they are registered under.
    return {f->oracle ? f->sqlite : nullptr, f->sqliteRewrite};
}

// Ends the translation with an exception, because writing the call by name alone would hide that a
// row and its writer disagree. A new Rewrite value in a row therefore needs its case in the
// rewriteCall of the writer it is meant for.
void FunctionCatalog::notThisWriters(const QString& name, Target target)
{
    // Both values go into a single arg call, so a percent sign with a digit inside the name is not
    // taken for a placeholder.
    throw DatabaseError(QStringLiteral("The function catalogue names for %1 a rewrite of %2 that its writer does not have")
                            .arg(target == Target::Postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite"), name));
}

// True for the names in kKnownOnly as well, since their rows are marked as Oracle's: MEDIAN
// answers true though the dialect does not build it. False for the dialect's own functions, such
// as ORA_SET_ROLE, and for a name in no table.
bool FunctionCatalog::isOracleFunction(const QString& name)
{
    const Function* f = find(name);
    return f && f->oracle;
}

// Positions count from 0: in DECODE(x, search, result) the first result is argument 2. The
// position comes from the row and not from the call, so the argumentType given to resultType must
// cope with one that the call at hand does not have.
int FunctionCatalog::followedArgument(const Function* f)
{
    if (!f) return -1;
    if (f->result == Result::FirstArgument) return 0;
    if (f->result == Result::FirstResult) return 2;
    return -1;
}

// resultType comes here only when followedArgument gave -1, so FirstArgument and FirstResult do
// not reach the default through it; what does is Unknown.
SchemaCatalog::Type FunctionCatalog::typeOf(Result result)
{
    switch (result) {
    case Result::Number: return SchemaCatalog::Type::Number;
    case Result::Text: return SchemaCatalog::Type::Text;
    case Result::Date: return SchemaCatalog::Type::Date;
    default: return SchemaCatalog::Type::Unknown;
    }
}

} // namespace data::dialect
