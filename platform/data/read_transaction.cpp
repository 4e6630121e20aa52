#include "platform/data/read_transaction.h"

#include "platform/data/connection.h"

#include <sqlite3.h>

namespace data {

ReadTransaction::ReadTransaction(Connection& connection)
{
    if (connection.isPostgres() || !connection.handle() || !sqlite3_get_autocommit(connection.handle()))
        return;
    connection.execute(QStringLiteral("BEGIN"), {});
    connection_ = &connection;
}

ReadTransaction::~ReadTransaction()
{
    if (!connection_ || !connection_->handle() || sqlite3_get_autocommit(connection_->handle()))
        return;
    try {
        connection_->execute(QStringLiteral("COMMIT"), {});
    } catch (...) {
        // A read transaction the engine could not end is rolled back with the connection.
    }
}

} // namespace data
