#pragma once

#include "platform/data/dialect/oracle_format.h"

#include <QString>

namespace data::dialect {

// Per-connection state the registered functions read: the user, the enabled role and the
// national-language settings (kept in step with temp.SESSION_STATE by triggers).
struct SessionContext {
    QString userName;
    QString role;
    NlsSettings nls;
};

} // namespace data::dialect
