#pragma once

#include "platform/error/database_error.h"

#include <QByteArray>
#include <QString>

namespace data {

// PostgreSQL's errors as the kernel's: the kind from the SQLSTATE, the SQLSTATE kept as the native
// code, and the Oracle error where Oracle has one (a division by zero is ORA-01476, an undefined
// function ORA-00904), the server's words in parentheses after Oracle's. A message already in
// Oracle's words (raised by the session's own functions) stays as it is.
class PostgresErrors {
public:
    static DatabaseError of(const QByteArray& state, const QString& message);
    static error::Kind kindOf(const QByteArray& state);
};

} // namespace data
