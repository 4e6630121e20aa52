#pragma once

#include "host/database/database_creator.h"

namespace hostdb {

// Creates the host database on an existing, empty PostgreSQL database (a postgresql:// location):
// the schema, the database's routines as rows of SYS_ROUTINE, the role and the error messages,
// all in one transaction, so that a failure leaves the database as it was. A database that holds
// tables already is refused unless force is set, which drops what the public schema holds first
// (in the same transaction). The demo data goes into the same transaction.
class ServerDatabaseCreator {
public:
    static CreateResult create(const CreateOptions& options);
};

} // namespace hostdb
