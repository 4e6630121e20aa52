/*
 * Translates Oracle text once, against the catalogue as it stands before the run, then executes
 * the resulting statements in order and adds up their changed rows. With more than one statement a
 * savepoint surrounds the loop, and any exception leaving it undoes the earlier ones.
 */
#include "platform/data/statement_runner.h"

#include "platform/data/connection.h"
#include "platform/data/dialect/translator.h"
#include "platform/error/database_error.h"

namespace data {

namespace {

// Several engine statements make one Oracle statement (a PL/SQL block, DDL with its
// bookkeeping): all of them take effect or none.
class StatementSavepoint {
public:
    StatementSavepoint(Connection& connection, bool active) : connection_(connection), active_(active)
    {
        if (active_)
            connection_.savepoint(QStringLiteral("ORA_STATEMENT"));
    }
    void release()
    {
        if (active_)
            connection_.releaseSavepoint(QStringLiteral("ORA_STATEMENT"));
        // Cleared only after the release succeeded; if that throws, the destructor still rolls
        // back.
        active_ = false;
    }
    ~StatementSavepoint()
    {
        if (!active_)
            return;
        // Rolling back leaves the savepoint itself open, so it is released as well. Nothing may
        // escape here, as the destructor can run during another exception.
        try {
            connection_.rollbackToSavepoint(QStringLiteral("ORA_STATEMENT"));
            connection_.releaseSavepoint(QStringLiteral("ORA_STATEMENT"));
        } catch (const DatabaseError&) {
            // the statement's own error is the one to report
        }
    }

private:
    Connection& connection_;
    bool active_;
};

} // namespace

std::int64_t StatementRunner::run(Connection& connection, const QString& oracleSql, const ValueOf& valueOf,
                                  ResultSet* lastRows, const TakeLast& takeLast)
{
    const QList<dialect::Statement> statements = dialect::translate(oracleSql, connection.catalog());
    StatementSavepoint savepoint(connection, statements.size() > 1);
    std::int64_t changed = 0;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const dialect::Statement& statement = statements.at(i);
        QVariantList values;
        values.reserve(statement.parameters.size());
        for (const QString& name : statement.parameters)
            values << valueOf(name);
        const bool last = i + 1 == statements.size();
        // A statement handed over adds nothing to the count; an empty translation never calls
        // takeLast and returns 0.
        if (last && takeLast)
            takeLast(statement.sql, values);
        else
            changed += connection.execute(statement.sql, values, last ? lastRows : nullptr);
    }
    savepoint.release();
    return changed;
}

} // namespace data
