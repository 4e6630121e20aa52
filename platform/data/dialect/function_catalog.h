#pragma once

#include "platform/data/dialect/schema_catalog.h"
#include "platform/data/dialect/target.h"

#include <QString>

namespace data::dialect {

// Everything the dialect knows of the functions a statement calls: Oracle's SQL functions (whether
// it translates them or not), the functions of its own the SQLite writer calls, and what each
// writer writes for an Oracle function. The guard, both writers and the SQLite registration read
// it, so that a function's result type is inferred in one place for every engine.
class FunctionCatalog {
public:
    // How a call's result type follows from its arguments: a type of its own, or that of its first
    // argument (NVL, ROUND) or of its first result (DECODE(x, search, result, ...)).
    enum class Result { Unknown, Number, Text, Date, FirstArgument, FirstResult };

    // A call a writer does not write by a name alone: each writer has a rewrite of that name
    // (SqliteWriter::rewriteCall, PostgresWriter::rewriteCall), which may decline a call it
    // leaves to the name.
    enum class Rewrite {
        None,
        TextDate,      // TO_DATE of a text literal, by the session's date format
        Listagg,       // LISTAGG(x, sep) WITHIN GROUP (ORDER BY k)
        Cast,          // CAST(x AS type) in the engine's types
        Extract,       // EXTRACT(field FROM value)
        Trim,          // TRIM([LEADING | TRAILING | BOTH] [c] FROM s)
        DecimalTotal,  // SUM and AVG of decimals
        ToNumber,
        ToChar,
        ToDate,
        Extreme,       // GREATEST, LEAST
        Replace,
        Decode,
        DateUnit,      // TRUNC(date, unit), ROUND(date, unit)
        TypedNvl,      // NVL, COALESCE with arguments of one type
    };

    // How one target writes a call: under `name` (nullptr: as the statement calls it), unless
    // `rewrite` names a rewrite of its writer.
    struct Writing {
        const char* name = nullptr;
        Rewrite rewrite = Rewrite::None;
    };

    struct Function {
        const char* name;    // as a statement calls it (Oracle's name, or the dialect's own)
        Result result;
        const char* sqlite;  // the SQLite writer's name for it; nullptr when written as is
        int minArgs;         // the argument counts the SQLite function is registered for
        int maxArgs;         // -1: any number from minArgs on
        bool oracle;         // one of Oracle's SQL functions, which user SQL may call
        Rewrite sqliteRewrite = Rewrite::None;
        Writing postgres = {};  // a native name, a session function (pg_temp.) or a rewrite
    };

    // By the name a statement calls it, upper case; nullptr for one the catalogue does not hold.
    static const Function* find(const QString& name);
    // By the name the SQLite writer wrote for it (ORA_TO_CHAR, CHAR, COUNT).
    static const Function* written(const QString& sqliteName);
    // How `target` writes a call of `f` (nullptr: a function the catalogue does not hold).
    static Writing writing(const Function* f, Target target);
    // A catalogue row that names for `target` a rewrite its writer does not have: a fault of the
    // catalogue, said as such rather than written by the name alone.
    [[noreturn]] static void notThisWriters(const QString& name, Target target);
    // Whether user SQL may call the function: one of Oracle's.
    static bool isOracleFunction(const QString& name);
    // The argument a call's result takes its type from, -1 for none.
    static int followedArgument(const Function* f);
    // The type of a call's result; `argumentType(i)` is asked only when the result follows the
    // argument i.
    template <typename ArgumentType>
    static SchemaCatalog::Type resultType(const Function* f, ArgumentType argumentType)
    {
        if (!f) return SchemaCatalog::Type::Unknown;
        const int followed = followedArgument(f);
        return followed >= 0 ? argumentType(followed) : typeOf(f->result);
    }

private:
    static SchemaCatalog::Type typeOf(Result result);
};

} // namespace data::dialect
