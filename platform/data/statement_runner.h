#pragma once

#include "platform/data/data_export.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>

namespace data {

class Connection;
struct ResultSet;

// The one path from Oracle SQL text to the engine: the dialect translates the text (a statement
// or a PL/SQL block) and its statements run in order on the connection, each parameter bound to
// the value its name gives. Queries, the host's database scripts and its tools all run through it.
class ERP_DATA_EXPORT StatementRunner {
public:
    // The value of a parameter, by its name as written without the colon ("empresa", "1"), in
    // the form the engine receives (see StoredDate::engineValue); raises DatabaseError when
    // there is none.
    using ValueOf = std::function<QVariant(const QString& name)>;

    // Takes the last statement instead of running it (a query that reads its rows on demand
    // opens a cursor on it).
    using TakeLast = std::function<void(const QString& sql, const QVariantList& values)>;

    // Returns the rows inserted, updated or deleted by all statements together; the columns and
    // rows of the last statement go to lastRows when given, or the last statement goes to
    // takeLast when given. Raises DatabaseError.
    static std::int64_t run(Connection& connection, const QString& oracleSql, const ValueOf& valueOf,
                            ResultSet* lastRows = nullptr, const TakeLast& takeLast = {});
};

} // namespace data
