#pragma once

#include "platform/data/dialect/oracle_format.h"

#include <QString>

struct sqlite3;

namespace data::dialect {

// Per-connection state the registered functions read: the user, the enabled role and the
// national-language settings (kept in step with temp.SESSION_STATE by triggers).
struct SessionContext {
    QString userName;
    QString role;
    NlsSettings nls;
    sqlite3* db = nullptr;  // the connection, whose catalog goes with the session
};

} // namespace data::dialect
