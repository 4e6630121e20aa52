#include "platform/data/statement_runner.h"

#include "platform/data/connection.h"
#include "platform/data/dialect/translator.h"

namespace data {

std::int64_t StatementRunner::run(Connection& connection, const QString& oracleSql, const ValueOf& valueOf,
                                  ResultSet* lastRows, const TakeLast& takeLast)
{
    const QList<dialect::Statement> statements = dialect::translate(oracleSql);
    std::int64_t changed = 0;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const dialect::Statement& statement = statements.at(i);
        QVariantList values;
        values.reserve(statement.parameters.size());
        for (const QString& name : statement.parameters)
            values << valueOf(name);
        const bool last = i + 1 == statements.size();
        if (last && takeLast) {
            takeLast(statement.sql, values);
            break;
        }
        changed += connection.execute(statement.sql, values, last ? lastRows : nullptr);
    }
    return changed;
}

} // namespace data
