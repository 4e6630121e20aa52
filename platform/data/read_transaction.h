#pragma once

#include "platform/data/data_export.h"

namespace data {

class Connection;

// Reads that belong together on one snapshot of the database. On an SQLite file a statement run
// outside a transaction takes and drops the file's read lock each time; a job of many reads keeps
// one read transaction instead. Nothing is done when the connection is inside a transaction
// already (the caller's stays as it is) or on a server, where every statement reads a consistent
// snapshot without locks and a transaction would only add round trips.
class ERP_DATA_EXPORT ReadTransaction {
public:
    explicit ReadTransaction(Connection& connection);
    // Ends the transaction it began; it only read, so there is nothing to keep or undo.
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction&) = delete;
    ReadTransaction& operator=(const ReadTransaction&) = delete;

    bool began() const { return connection_ != nullptr; }

private:
    Connection* connection_ = nullptr;
};

} // namespace data
