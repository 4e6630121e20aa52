#include "platform/data/read_transaction.h"

#include "platform/data/connection.h"
#include "platform/data/driver.h"

namespace data {

ReadTransaction::ReadTransaction(Connection& connection)
{
    if (connection.driver().beginRead())
        connection_ = &connection;
}

ReadTransaction::~ReadTransaction()
{
    if (!connection_)
        return;
    try {
        connection_->driver().endRead();
    } catch (...) {
        // A read transaction the engine could not end is rolled back with the connection.
    }
}

} // namespace data
